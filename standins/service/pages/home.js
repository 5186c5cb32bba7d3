import { showConsole, showEvents } from "./console.js";
import { attempt, byId, invoke } from "./desktop.js";
import { ask, button, element, run } from "./flow.js";

const form = byId("create");

async function create(confirm) {
  const { projectId, missing } = await invoke("collab_create", { setPath: form.set.value, name: form.title.value, confirm });
  if (projectId) return location.assign(`/app/shared/${projectId}`);
  return [...missing.map(({ path }) => `${path} is missing.`), button("Create anyway", () => create(true))];
}

byId("choose-set").onclick = () => attempt(async () => {
  const chosen = await invoke("collab_choose_set");
  if (!chosen) return;
  form.set.value = chosen.path;
  form.title.value ||= chosen.path.split("/").pop().replace(/\.als$/i, "");
});

form.onsubmit = (event) => {
  event.preventDefault();
  run(() => create(false));
};

attempt(async () => {
  const link = ({ id, name }) => element("li", {}, element("a", { href: `/app/shared/${id}` }, name));
  byId("projects").append(...(await ask("/desktop/projects")).map(link));
});
showConsole(byId("console"));
showEvents(byId("events"));
