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
        if (addressee === documentToken) dispatchEvent(new CustomEvent("vendarilo:message", { detail: message }));
      });
      bridge.start(documentToken);
      resolve(bridge);
    });
  });

  // The desktop side refuses arguments of more than 1 MiB. Cut beyond that, they still are too long, and the window
  // is not held up while the whole of them crosses over.
  const longestArguments = 1024 * 1024;

  // Cancelling tells the page that the call has arrived.
  function onCall(event) {
    event.preventDefault();
    const [number, command, args] = JSON.parse(event.detail);
    const text = String(args).slice(0, longestArguments + 1);
    connected.then((bridge) => bridge.call(documentToken, address, number | 0, String(command), text));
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
