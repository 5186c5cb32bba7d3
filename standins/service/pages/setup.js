import { attempt, byId, invoke } from "./desktop.js";

const form = byId("sign-in");

form.onsubmit = (event) => {
  event.preventDefault();
  attempt(async () => {
    const body = JSON.stringify({ email: form.email.value });
    const answer = await fetch("/desktop/sign-in", { method: "POST", body, cache: "no-store" });
    await invoke("save_device_token", await answer.json());
    location.replace("/app");
  });
};
