// What a page sees of the desktop side. Whether it may use any of it is decided there.
(() => {
  "use strict";

  const calls = new Map();
  const handlers = new Map();
  let lastNumber = 0;

  /** Calls that found no relay listening, which it will hear again once it listens. */
  let unheard = [];

  function send(detail) {
    if (dispatchEvent(new CustomEvent("vendarilo:call", { detail, cancelable: true }))) unheard.push(detail);
  }

  /** Resolves to the command's answer, or rejects with a sentence for the user. */
  function invoke(command, args) {
    return new Promise((resolve, reject) => {
      const number = ++lastNumber;
      const detail = JSON.stringify([number, command, JSON.stringify(args ?? {})]);
      calls.set(number, { resolve, reject });
      attach();
      send(detail);
    });
  }

  /** Calls `onPayload` for each such event, and resolves to the function that ends the subscription. */
  async function listen(event, onPayload) {
    const handler = ++lastNumber;
    handlers.set(handler, onPayload);
    try {
      await invoke("plugin:event|listen", { event, handler });
    } catch (sentence) {
      handlers.delete(handler);
      throw sentence;
    }
    return () => {
      handlers.delete(handler);
      return invoke("plugin:event|unlisten", { event, handler });
    };
  }

  function onMessage({ detail }) {
    const message = JSON.parse(detail);
    if ("handler" in message) return handlers.get(message.handler)?.(message.payload);

    const call = calls.get(message.call);
    calls.delete(message.call);
    if ("error" in message) call?.reject(message.error);
    else call?.resolve(message.value);
  }

  function onRelay() {
    const waiting = unheard;
    unheard = [];
    waiting.forEach(send);
  }

  // `document.open()` removes every event listener of the window, and empties the document as it does. Adding a
  // listener that is already there changes nothing.
  function attach() {
    addEventListener("vendarilo:message", onMessage);
    addEventListener("vendarilo:relay", onRelay);
  }
  attach();
  new MutationObserver(attach).observe(document, { childList: true });

  Object.defineProperty(window, "__VENDARILO__", { value: Object.freeze({ invoke, listen }) });
})();
