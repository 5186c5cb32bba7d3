import { showConsole, showEvents } from "./console.js";
import { attempt, byId, invoke, listen } from "./desktop.js";
import { ask, button, element, row, run } from "./flow.js";

const projectId = location.pathname.split("/").pop();
const call = (command, args = {}) => invoke(command, { projectId, ...args });

function describe(local, head) {
  if (!local) return "This project is not on this computer yet.";
  const { baseNumber, baseVersionId } = local.state;
  const sentences = [`Based on version ${baseNumber}.`];
  if (head && head.id !== baseVersionId) sentences.push(`${head.author} has shared version ${head.number}.`);
  if (local.waiting) sentences.push(`Drafts waiting for upload: ${local.waiting}.`);
  if (local.lastBackup) sentences.push(`Last draft at ${new Date(local.lastBackup).toLocaleTimeString()}.`);
  return [...sentences, local.stopped ?? ""].join(" ");
}

function versionRow({ id, number, author, note }) {
  const open = () => call("collab_open_version", { versionId: id }).then(() => [`Opened version ${number}, read-only.`]);
  return row(`Version ${number} by ${author}${note && `: ${note}`}`, button("Listen", open));
}

function keptRow({ id, when, setName }) {
  const open = () => call("collab_kept_open", { id }).then((copy) => [`Brought back as ${copy.setName}.`]);
  return row(`${setName}, ${new Date(when).toLocaleString()}`, button("Bring back", open));
}

async function refresh() {
  const [projects, local, kept] = await Promise.all([ask("/desktop/projects"), call("collab_local"), call("collab_kept_list")]);
  const { name = "Unknown project", versions = [] } = projects.find(({ id }) => id === projectId) ?? {};
  byId("name").textContent = name;
  byId("copy").textContent = describe(local, versions[0]);
  byId("place").textContent = local ? `${local.folder}/${local.state.setName}` : "";
  byId("versions").replaceChildren(...versions.map(versionRow));
  byId("kept").replaceChildren(...kept.copies.map(keptRow));
}

async function open(confirm) {
  const { opened, blockers, warnings } = await call("collab_open", { confirm });
  if (opened) return ["Opened in Live."];
  return blockers.length ? blockers : [...warnings, button("Open anyway", () => open(true))];
}

async function share(sure) {
  const answer = await call("collab_save_version", { note: byId("note").value, sure });
  if (answer.behind) return ["There is a newer version. Get changes first."];
  if (answer.nothingToShare) return [answer.message];
  if ("losing" in answer) {
    const losses = answer.losing?.map(({ device, track }) => `This would drop ${device} on ${track}.`);
    return [...(losses ?? ["What this would drop could not be checked."]), button("Share anyway", () => share(true))];
  }
  byId("note").value = "";
  return [`Shared as version ${answer.number}.`];
}

function askAbout({ mergeId, conflicts }) {
  const pickers = conflicts.map(({ id, options }) => element("select", { name: id }, ...options.map((side) => new Option(side))));
  const choices = () => Object.fromEntries(pickers.map(({ name, value }) => [name, value]));
  return [
    ...conflicts.map(({ track }, index) => element("label", {}, `You both changed ${track}. Keep `, pickers[index])),
    button("Combine", () => call("collab_resolve", { mergeId, choices: choices() }).then(tellOfMerge)),
  ];
}

function tellOfMerge(answer) {
  if (answer.upToDate) return ["You have the newest version."];
  if (answer.conflicts) return askAbout(answer);
  return [`${answer.setName} now has the changes of version ${answer.number}.`, ...answer.lines];
}

const rehearse = (path) => ask(`/rehearsal/${path}`, { track: byId("track").value, notes: byId("notes").value });

const flows = {
  open: () => open(false),
  share: () => share(false),
  "get-changes": () => call("collab_get_changes").then(tellOfMerge),
  undo: () => call("collab_undo_merge").then(() => ["Back at the set from before the merge."]),
  save: () => rehearse("save").then(() => ["Live has saved the set."]),
  "bob-shares": () => rehearse(`${projectId}/share`).then(() => ["Bob has shared a version."]),
};
for (const [id, flow] of Object.entries(flows)) byId(id).onclick = () => run(flow);
byId("panel").onclick = ({ target }) => attempt(() => invoke("set_panel_mode", { on: target.checked }));

// Not through `attempt`, which would clear the sentence of a flow that has just failed.
addEventListener("flow-ended", refresh);
attempt(() => Promise.all([refresh(), listen("collab://status", refresh), listen("collab://live", refresh)]));
showConsole(byId("console"), { projectId });
showEvents(byId("events"));
