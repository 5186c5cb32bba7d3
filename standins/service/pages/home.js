import { showConsole, showEvents } from "./console.js";
import { byId } from "./desktop.js";

showConsole(byId("console"));
showEvents(byId("events"));
