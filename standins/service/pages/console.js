// Any command by hand, and every event as it comes.

import { attempt, byId, invoke, listen, wasReached } from "./desktop.js";

const EVENTS = ["collab://progress", "collab://error", "collab://status", "collab://live", "collab://live-session"];
const LONGEST_LOG = 200;

export function showConsole(section, usualArguments = {}) {
  section.innerHTML = `
    <h2>Commands</h2>
    <form class="row">
      <label>Command <select name="command"></select></label>
      <label>Arguments <input name="args"></label>
      <button>Call</button>
    </form>
    <pre></pre>
    <p id="untried" class="muted"></p>`;
  const form = section.querySelector("form");
  const answer = section.querySelector("pre");
  form.args.value = JSON.stringify(usualArguments);

  form.onsubmit = (event) => {
    event.preventDefault();
    answer.textContent = "";
    attempt(async () => {
      answer.textContent = JSON.stringify(await invoke(form.command.value, JSON.parse(form.args.value)), null, 2);
    });
  };
  attempt(async () => {
    const { commands } = await invoke("desktop_info");
    form.command.append(...commands.map((name) => new Option(name)));

    const showUntried = () => {
      const untried = [...commands, ...EVENTS].filter((name) => !wasReached(name));
      byId("untried").innerHTML = `Not tried yet: ${untried.map((name) => `<code>${name}</code>`).join(", ") || "nothing"}.`;
    };
    addEventListener("reached", showUntried);
    showUntried();
  });
}

export function showEvents(section) {
  section.innerHTML = `<h2>Events</h2><ol class="log"></ol>`;
  const log = section.querySelector("ol");

  function note(event, payload) {
    const line = document.createElement("li");
    line.textContent = `${new Date().toLocaleTimeString()}  ${event}  ${JSON.stringify(payload)}`;
    log.prepend(line);
    log.children[LONGEST_LOG]?.remove();
  }
  attempt(() => Promise.all(EVENTS.map((event) => listen(event, (payload) => note(event, payload)))));
}
