// Qt never asks whether an about: address may load, so a page is stopped here from leaving for any but the blank one.
self.navigation?.addEventListener("navigate", (event) => {
  const { url } = event.destination;
  if (url.startsWith("about:") && url !== "about:blank") event.preventDefault();
});
