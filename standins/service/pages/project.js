import { showConsole, showEvents } from "./console.js";
import { byId } from "./desktop.js";

const projectId = location.pathname.split("/").pop();

byId("project-id").textContent = projectId;
showConsole(byId("console"), { projectId });
showEvents(byId("events"));
