import { showConsole, showEvents } from "./console.js";
import { attempt, byId, invoke, listen } from "./desktop.js";
import { ask, button, clearBackgroundError, element, row, run } from "./flow.js";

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

function reviewRow({ id: reviewId, author, note }) {
  const tellOfAccept = ({ message, number }) => [message ?? `Accepted as version ${number}.`];
  return row(
    `${author}${note && `: ${note}`}`,
    button("Listen", () => call("collab_review_open", { reviewId }).then(tellOfMerge)),
    button("Accept", () => call("collab_review_accept", { reviewId }).then(tellOfAccept)),
    button("Later", () => call("collab_review_close", { reviewId }).then(() => ["The preview was put away."])),
  );
}

async function refresh() {
  const [projects, local, kept, live] = await Promise.all([
    ask("/desktop/projects"), call("collab_local"), call("collab_kept_list"), invoke("collab_live"),
  ]);
  const set = local && `${local.folder}/${local.state.setName}`;
  const { name = "Unknown project", versions = [], reviews = [] } = projects.find(({ id }) => id === projectId) ?? {};
  byId("name").textContent = name;
  byId("copy").textContent = describe(local, versions[0]);
  byId("place").textContent = set?.replace(/^.*\/Music\//, "~/Music/");
  byId("open-my-set").hidden = !set || !live.setPath || live.setPath === set;
  byId("versions").replaceChildren(...versions.map(versionRow));
  byId("reviews").replaceChildren(...reviews.map(reviewRow));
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
  if (answer.author) return [`Live has a preview with the changes of ${answer.author}.`, ...answer.lines];
  return [`${answer.setName} now has the changes of version ${answer.number}.`, ...answer.lines];
}

const rehearse = (path) => ask(`/rehearsal/${path}`, { track: byId("track").value, notes: byId("notes").value });

// Told beside the button, which is at the bottom of the page.
async function letIn() {
  const email = byId("guest").value.trim();
  const told = byId("let-in-outcome");
  told.textContent = "";
  try {
    await ask(`/rehearsal/${projectId}/members`, { email });
    told.textContent = `${email} may now open this project and work on it.`;
  } catch (sentence) {
    told.textContent = sentence;
  }
}

const flows = {
  open: () => open(false),
  "open-my-set": () => call("collab_open_my_set").then(() => ["Opened in Live."]),
  share: () => share(false),
  "send-for-review": () => call("collab_send_for_review", { note: byId("note").value }).then(() => ["Sent for review."]),
  "get-changes": () => call("collab_get_changes").then(tellOfMerge),
  undo: () => call("collab_undo_merge").then(() => ["Back at the set from before the merge."]),
  save: () => rehearse("save").then(() => ["Live has saved the set."]),
  "bob-shares": () => rehearse(`${projectId}/share`).then(() => ["Bob has shared a version."]),
};
for (const [id, flow] of Object.entries(flows)) byId(id).onclick = () => run(flow);
byId("let-in").onclick = letIn;
byId("panel").onclick = ({ target }) => attempt(() => invoke("set_panel_mode", { on: target.checked }));

// A save in Live is packed a moment later, and its draft uploaded after that: each is told by an event of its own.
let savedAt;
function followLive(live) {
  if (live.savedAt !== savedAt && savedAt !== undefined) clearBackgroundError(projectId);
  savedAt = live.savedAt;
  return refresh();
}
const followProgress = ({ projectId: about, done, total }) => about === projectId && total && done === total && refresh();
const followError = ({ projectId: about }) => about === projectId && refresh();

// Not through `attempt`, which would clear the sentence of a flow that has just failed.
addEventListener("flow-ended", refresh);
attempt(() => Promise.all([
  refresh(), listen("collab://status", refresh), listen("collab://live", followLive),
  listen("collab://progress", followProgress), listen("collab://error", followError),
]));
showConsole(byId("console"), { projectId });
showEvents(byId("events"));
