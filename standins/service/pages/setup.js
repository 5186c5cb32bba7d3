import { attempt, byId, invoke } from "./desktop.js";

const form = byId("sign-in");

// A drive that is slow or fails holds nothing up: the tray and the settings say how it is doing.
async function mountDrive() {
  const isServed = (await fetch("/drive/dav/changes/me")).status !== 404;
  if (!isServed) return;
  const { location, defaultLocation } = await invoke("desktop_info");
  const mounting = invoke("mount", { location: location ?? defaultLocation }).catch(() => {});
  await Promise.race([mounting, new Promise((resolve) => setTimeout(resolve, 3000))]);
}

form.onsubmit = (event) => {
  event.preventDefault();
  attempt(async () => {
    const body = JSON.stringify({ email: form.email.value });
    const answer = await fetch("/desktop/sign-in", { method: "POST", body, cache: "no-store" });
    await invoke("save_device_token", await answer.json());
    await mountDrive();
    location.replace("/app");
  });
};
