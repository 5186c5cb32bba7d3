import { attempt, byId, invoke } from "./desktop.js";

// A script can talk to the application without being in the User Library, as the stand-in Live's does.
function scriptSentence({ installed, installedVersion, connected, connectedVersion }) {
  if (installed) return `Script ${installedVersion} is installed.`;
  if (connected) return `Script ${connectedVersion} is connected, but not installed in the User Library.`;
  return "The script is not installed.";
}

async function refresh() {
  const [info, script, access] = await Promise.all(["desktop_info", "live_script_status", "access_status"].map((name) => invoke(name)));
  const signIn = info.hasToken ? "signed in" : "signed out";
  byId("computer").textContent = `${info.computerName} · version ${info.version} · ${signIn}`;
  byId("autostart").checked = info.autostart;
  byId("crash-reports").checked = info.crashReports;
  byId("drive").textContent = info.mountError ?? `The drive is ${info.mount}.`;
  byId("location").value ||= info.location ?? info.defaultLocation;
  byId("script").textContent = scriptSentence(script);
  byId("access").textContent = `Accessibility is ${access.granted ? "allowed" : "not allowed"}.`;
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
onClick("ask-access", () => invoke("access_ask"));

onClick("install-script", async () => {
  const { needsFolder } = await invoke("install_live_script");
  if (needsFolder) await invoke("install_live_script", { choose: true });
});

onClick("check-live", async () => {
  const { ok, live } = await invoke("collab_live_check");
  byId("check").textContent = `Live ${live} ${ok ? "passed" : "failed"} the check.`;
});

onClick("choose", async () => {
  const { path } = await invoke("choose_location");
  if (path) byId("location").value = path;
});

onClick("sign-out", async () => {
  await invoke("sign_out_device");
  location.replace("/desktop/setup");
});

attempt(refresh);
