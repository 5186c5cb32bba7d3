import { attempt, byId, invoke } from "./desktop.js";

async function refresh() {
  const info = await invoke("desktop_info");
  const signIn = info.hasToken ? "signed in" : "signed out";
  byId("computer").textContent = `${info.computerName} · version ${info.version} · ${signIn}`;
  byId("autostart").checked = info.autostart;
  byId("crash-reports").checked = info.crashReports;
  byId("drive").textContent = info.mountError ?? `The drive is ${info.mount}.`;
  byId("location").value ||= info.location ?? info.defaultLocation;
}

function onClick(id, action) {
  byId(id).onclick = () => attempt(() => action(byId(id)).finally(refresh));
}

onClick("autostart", ({ checked }) => invoke("set_autostart", { on: checked }));
onClick("crash-reports", ({ checked }) => invoke("set_crash_reports", { on: checked }));
onClick("check-updates", () => invoke("check_for_updates"));
onClick("mount", () => invoke("mount", { location: byId("location").value }));
onClick("dismount", () => invoke("dismount"));
onClick("open-folder", () => invoke("open_folder"));

onClick("choose", async () => {
  const { path } = await invoke("choose_location");
  if (path) byId("location").value = path;
});

onClick("sign-out", async () => {
  await invoke("sign_out_device");
  location.replace("/desktop/setup");
});

attempt(refresh);
