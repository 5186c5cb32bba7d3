// Running a project command: its progress, and then what came of it, in the page's #outcome.

import { attempt, byId, listen } from "./desktop.js";

const STEPS = {
  packing: "Packing the set", upload: "Uploading", download: "Downloading",
  merging: "Combining the changes", saving: "Saving", opening: "Opening in Live",
};

let running = false;

export function element(tag, properties = {}, ...children) {
  const made = Object.assign(document.createElement(tag), properties);
  made.append(...children);
  return made;
}

export function button(label, flow) {
  return element("button", { type: "button", className: "quiet", onclick: () => run(flow) }, label);
}

export const row = (text, ...controls) => element("li", {}, element("span", {}, text), ...controls);

/** Asks the stand-in service itself, and fails with the sentence of its refusal. */
export async function ask(path, body) {
  const answer = await fetch(path, { cache: "no-store", ...(body && { method: "POST", body: JSON.stringify(body) }) });
  const value = await answer.json();
  if (!answer.ok) throw value.message;
  return value;
}

function show(parts) {
  byId("outcome").replaceChildren(...parts.map((part) => (part instanceof Node ? part : element("p", {}, part))));
}

function setRunning(now) {
  running = now;
  for (const control of document.querySelectorAll("button")) control.disabled = now;
}

/** Runs one flow at a time. It gives the sentences and controls that are to be shown. */
export async function run(flow) {
  setRunning(true);
  show([element("progress")]);
  let outcome = [];
  await attempt(async () => (outcome = (await flow()) ?? []));
  setRunning(false);
  show(outcome);
  dispatchEvent(new Event("flow-ended"));
}

function showProgress({ step, done, total, bytesDone, bytesTotal }) {
  if (!running) return;
  const [value, max] = bytesTotal ? [bytesDone, bytesTotal] : [done, total];
  show([total ? `${STEPS[step]}: ${done} of ${total}` : `${STEPS[step]}…`, element("progress", max ? { max, value } : {})]);
}

/** The background error on show, and the project it is about. */
let erring = { projectId: undefined, text: "" };

/** A sentence from work in the background, with the name of the project it is about. */
async function showBackgroundError({ projectId, message }) {
  const projects = projectId ? await ask("/desktop/projects").catch(() => []) : [];
  const name = projects.find(({ id }) => id === projectId)?.name;
  const text = name ? `${name}: ${message}` : message;
  byId("problem").textContent = text;
  erring = { projectId, text };
}

/** Once later work of the project went well, its error is of the past; a sentence shown since then stays. */
export function clearBackgroundError(projectId) {
  if (!projectId || erring.projectId !== projectId || byId("problem").textContent !== erring.text) return;
  byId("problem").textContent = "";
  erring = { projectId: undefined, text: "" };
}

function followProgress(progress) {
  const { projectId, done, total } = progress;
  if (total && done === total) clearBackgroundError(projectId);
  showProgress(progress);
}

attempt(() => listen("collab://progress", followProgress));
attempt(() => listen("collab://error", showBackgroundError));
