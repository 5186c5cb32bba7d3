// Carries messages between the page and the desktop side. It runs before the page's own scripts and in a world of its
// own, so the page can neither change what it says about the document nor reach the bridge past it.
(() => {
  "use strict";

  // The address and not the origin: a blob or about:blank has the origin of the page that made it.
  const address = self.origin === "null" ? "" : location.href;
  const documentToken = crypto.getRandomValues(new Uint32Array(4)).join("-");

  const connected = new Promise((resolve) => {
    new QWebChannel(qt.webChannelTransport, ({ objects: { bridge } }) => {
      bridge.delivered.connect((addressee, message) => {
        if (addressee === documentToken) deliver(message);
      });
      bridge.answered.connect((addressee, number, message) => {
        if (addressee !== documentToken) return;
        landed(number);
        deliver(message);
        cross();
      });
      bridge.start(documentToken);
      resolve(bridge);
    });
  });

  function deliver(message) {
    dispatchEvent(new CustomEvent("vendarilo:message", { detail: message }));
  }

  // The desktop side refuses arguments of more than 1 MiB. Cut beyond that, they still are too long, and the window
  // is not held up while the whole of them crosses over.
  const longestArguments = 1024 * 1024;

  // The size of the calls that have crossed and are not answered yet, in all: their arguments in UTF-16 units, and a
  // little for each call. Further calls wait here meanwhile: many large calls at once would fill the desktop side's
  // memory and hold up its window.
  const mostInFlight = 8 * longestArguments;
  const sizeOf = ({ text }) => text.length + 64;
  let inFlight = 0;

  /** The sizes of the calls of each number that are in flight, oldest first. */
  const crossed = new Map();
  const waiting = [];

  function cross() {
    while (waiting.length > 0 && inFlight + sizeOf(waiting[0]) <= mostInFlight) {
      const call = waiting.shift();
      const sizes = crossed.get(call.number) ?? [];
      sizes.push(sizeOf(call));
      crossed.set(call.number, sizes);
      inFlight += sizeOf(call);
      connected.then((bridge) => bridge.call(documentToken, address, call.number, call.command, call.text));
    }
  }

  function landed(number) {
    const sizes = crossed.get(number);
    if (!sizes) return;
    inFlight -= sizes.shift();
    if (sizes.length === 0) crossed.delete(number);
  }

  // Cancelling tells the page that the call has arrived.
  function onCall(event) {
    event.preventDefault();
    const [number, command, args] = JSON.parse(event.detail);
    waiting.push({ number: number | 0, command: String(command), text: String(args).slice(0, longestArguments + 1) });
    cross();
  }

  // `document.open()` removes every event listener of the window, and empties the document as it does.
  function attach() {
    addEventListener("vendarilo:call", onCall);
  }
  attach();
  new MutationObserver(() => {
    attach();
    dispatchEvent(new CustomEvent("vendarilo:relay"));
  }).observe(document, { childList: true });
})();
