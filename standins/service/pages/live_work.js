// The project page's card for live work.

import { attempt, byId, invoke, listen } from "./desktop.js";
import { button, row, run } from "./flow.js";

const projectId = location.pathname.split("/").pop();
const call = (command, args = {}) => invoke(command, { projectId, ...args }).then(() => []);

const STATES = { joining: "Joining…", live: "You are in live work.", error: "Live work has a problem." };
const ENDS = {
  live_closed: "Live was closed.", live_restarted: "Live loaded a set.", set_changed: "Live has another set open.",
};

function describe({ state, error }) {
  return `${STATES[state] ?? "You are not in live work."} ${ENDS[error] ?? error ?? ""}`;
}

function personRow({ peer, name, role }, { me, following }) {
  if (peer === me?.peer) return row(`${name} (you)`);
  const followed = peer === following;
  const follow = () => call("collab_live_follow", { peer: followed ? null : peer });
  return row(`${name}, ${role}`, button(followed ? "Stop following" : "Follow", follow));
}

function soundRow({ track, name, device, from, mine, here, work, error }) {
  const text = `${name} (${device}) ${work ?? error ?? ""}`;
  if (mine) return row(text, button("Stop sharing", () => call("collab_sound_stop", { track })));
  if (!from) return row(text, button("Share its sound", () => call("collab_sound_share", { track })));
  return row(text, button(here ? "Mute shared sound" : "Hear shared sound", () => call("collab_sound_use", { track, on: !here })));
}

function show(view) {
  if (view && view.projectId !== projectId) return;
  const session = view ?? { state: "left", peers: [] };
  byId("live-state").textContent = describe(session);
  byId("live-join").hidden = ["joining", "live"].includes(session.state);
  byId("live-leave").hidden = session.state === "left";
  byId("live-pointers").parentElement.hidden = session.state !== "live";
  byId("live-pointers").checked = session.pointers;
  byId("live-rows").hidden = session.state !== "live";
  byId("live-rows").replaceChildren(...session.peers.map((peer) => personRow(peer, session)), ...(session.sounds ?? []).map(soundRow));
}

function askAbout({ number, lost, canKeep, copies }) {
  return [
    `Live work starts from version ${number}, which differs from your set.`,
    ...(lost?.map(({ device, track }) => `Switching would drop ${device} on ${track}.`) ?? ["What a switch would drop could not be checked."]),
    button(copies ? "Switch and keep a copy" : "Switch", () => join({ switch: true })),
    ...(canKeep ? [button("Start from my set", () => join({ keep: true }))] : []),
  ];
}

async function join(consent) {
  const { needsSwitch, switchedTo, copy } = await invoke("collab_live_join", { projectId, ...consent });
  if (needsSwitch) return askAbout(needsSwitch);
  return [switchedTo && `Switched to version ${switchedTo}.`, copy && `Your set was kept as ${copy}.`].filter(Boolean);
}

const showAutosave = ({ on }) => (byId("autosave").checked = on);

byId("live-join").onclick = () => run(() => join({}));
byId("live-leave").onclick = () => run(() => call("collab_live_leave"));
byId("live-pointers").onclick = ({ target }) => attempt(() => invoke("collab_live_pointers", { on: target.checked }));
byId("autosave").onclick = ({ target }) => attempt(() => invoke("set_autosave", { on: target.checked }).then(showAutosave));

attempt(async () => {
  await listen("collab://live-session", show);
  show(await invoke("collab_live_session", { projectId }));
  showAutosave(await invoke("autosave_status"));
});
