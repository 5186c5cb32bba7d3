// What every page needs: the desktop side, and a way to show its refusals.

const outsideTheApp = () => Promise.reject("Open this page in Vendarilo desktop.");

const desktop = window.__VENDARILO__ ?? { invoke: outsideTheApp, listen: outsideTheApp };

/** The console lists the commands that have yet to succeed in this window, and the events that have yet to come. */
export const wasReached = (name) => name in sessionStorage;

function reached(name, value) {
  sessionStorage[name] = true;
  dispatchEvent(new Event("reached"));
  return value;
}

export const invoke = (command, args) => desktop.invoke(command, args).then((answer) => reached(command, answer));
export const listen = (event, handler) => desktop.listen(event, (payload) => handler(reached(event, payload)));

export const byId = (id) => document.getElementById(id);

/** Runs an action and shows the sentence with which it fails, if it does. */
export async function attempt(action) {
  byId("problem").textContent = "";
  try {
    await action();
  } catch (sentence) {
    byId("problem").textContent = sentence;
  }
}
