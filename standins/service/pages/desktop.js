// What every page needs: the desktop side, and a way to show its refusals.

const outsideTheApp = () => Promise.reject("Open this page in Vendarilo desktop.");

export const { invoke, listen } = window.__VENDARILO__ ?? { invoke: outsideTheApp, listen: outsideTheApp };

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
