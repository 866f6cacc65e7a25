// Service worker: the context menu entries that clip into Kelo, all named "保存至Kelo" (the
// browser shows only the one that fits what was clicked).
import { MENU_IDS, payloadForClick } from "./clip.js";
import { getStats, ping, saveMemo, sendToKelo } from "./native.js";

const MENU_ENTRIES = [
  { id: MENU_IDS.selection, title: "保存至Kelo", contexts: ["selection"] },
  { id: MENU_IDS.link, title: "保存至Kelo", contexts: ["link"] },
  { id: MENU_IDS.image, title: "保存至Kelo", contexts: ["image"] },
  { id: MENU_IDS.page, title: "保存至Kelo", contexts: ["page"] },
];

chrome.runtime.onInstalled.addListener(() => {
  chrome.contextMenus.removeAll(() => {
    for (const entry of MENU_ENTRIES) chrome.contextMenus.create(entry);
  });
});

function showOutcome(tabId, success) {
  const details = tabId === undefined ? {} : { tabId };
  chrome.action.setBadgeBackgroundColor({ ...details, color: success ? "#34c759" : "#ff3b30" });
  chrome.action.setBadgeText({ ...details, text: success ? "✓" : "!" });
  setTimeout(() => chrome.action.setBadgeText({ ...details, text: "" }), 3000);
}

chrome.contextMenus.onClicked.addListener(async (info, tab) => {
  const payload = payloadForClick(info, tab);
  if (!payload) return;
  const reply = await saveMemo(payload);
  showOutcome(tab?.id, reply.success === true);
});

// Reachable from the extension's own pages and from the developer tools.
globalThis.kelo = { ping, getStats, saveMemo, sendToKelo };
