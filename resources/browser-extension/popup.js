// The toolbar popup: shows whether Kelo answers and clips the current page (or its selection)
// with an optional comment, tags (the tags of the last saves offered as one-click chips) and a
// picture pasted from the clipboard with Ctrl+V; Ctrl+Enter saves.
import { getStats, ping, saveMemo } from "./native.js";

const RECENT_TAGS_KEY = "recentTags";
const RECENT_TAGS_LIMIT = 8;

const statusLabel = document.getElementById("status");
const statsLabel = document.getElementById("stats");
const resultLabel = document.getElementById("result");
const saveButton = document.getElementById("save");
const tagsField = document.getElementById("tags");
const chipsBox = document.getElementById("tag-chips");
const pastedBox = document.getElementById("pasted");
const pastedImage = document.getElementById("pasted-image");

let pastedImageData = "";

function showStatus(text, kind) {
  statusLabel.textContent = text;
  statusLabel.className = `status ${kind}`;
}

async function refresh() {
  const reply = await ping();
  if (!reply.success) {
    showStatus("未连接", "error");
    statsLabel.textContent = `无法连接 Kelo：${reply.error || "未知错误"}`;
    return;
  }
  showStatus("已连接", "ok");
  const stats = await getStats();
  if (stats.success) statsLabel.textContent = `Kelo 中共有 ${stats.memosCount} 条笔记`;
}

function typedTags() {
  return tagsField.value.split(/[\s,，]+/).map((tag) => tag.replace(/^#+/, "")).filter(Boolean);
}

async function recentTags() {
  const stored = await chrome.storage.local.get(RECENT_TAGS_KEY);
  const tags = stored[RECENT_TAGS_KEY];
  return Array.isArray(tags) ? tags.filter((tag) => typeof tag === "string" && tag) : [];
}

// The tags just saved go first, each once, and the list keeps its newest entries.
async function rememberTags(saved) {
  if (saved.length === 0) return;
  const merged = [...new Set([...saved, ...(await recentTags())])].slice(0, RECENT_TAGS_LIMIT);
  await chrome.storage.local.set({ [RECENT_TAGS_KEY]: merged });
}

async function showTagChips() {
  const chosen = new Set(typedTags());
  chipsBox.replaceChildren();
  for (const tag of await recentTags()) {
    const chip = document.createElement("button");
    chip.type = "button";
    chip.className = chosen.has(tag) ? "chip on" : "chip";
    chip.textContent = `#${tag}`;
    chip.addEventListener("click", () => {
      // A click adds the tag to the field, or takes it out again.
      const tags = typedTags();
      const next = tags.includes(tag) ? tags.filter((each) => each !== tag) : [...tags, tag];
      tagsField.value = next.join(" ");
      showTagChips();
    });
    chipsBox.append(chip);
  }
}

function showPastedImage(dataUrl) {
  pastedImageData = dataUrl;
  pastedImage.src = dataUrl;
  pastedBox.hidden = !dataUrl;
}

// A picture on the clipboard travels with the clip as imageData; Kelo stores it beside the memo.
function takePastedImage(event) {
  const item = [...(event.clipboardData?.items || [])].find(
    (each) => each.kind === "file" && each.type.startsWith("image/"));
  const file = item?.getAsFile();
  if (!file) return; // text pastes into the field as usual
  event.preventDefault();
  const reader = new FileReader();
  reader.onload = () => showPastedImage(String(reader.result || ""));
  reader.readAsDataURL(file);
}

async function selectedText(tabId) {
  try {
    const [result] = await chrome.scripting.executeScript({
      target: { tabId },
      func: () => String(getSelection() || ""),
    });
    return (result?.result || "").trim();
  } catch {
    return ""; // pages such as chrome:// cannot be read
  }
}

async function save() {
  if (saveButton.disabled) return;
  saveButton.disabled = true;
  resultLabel.textContent = "正在保存…";
  const [tab] = await chrome.tabs.query({ active: true, currentWindow: true });
  const text = tab ? await selectedText(tab.id) : "";
  const tags = typedTags();
  const payload = {
    type: text ? "selection" : "page",
    text,
    pageTitle: tab?.title || "",
    url: tab?.url || "",
    customComment: document.getElementById("comment").value,
    tags,
  };
  if (pastedImageData) payload.imageData = pastedImageData;
  const reply = await saveMemo(payload);
  resultLabel.textContent = reply.success
    ? `已保存：${reply.contentSnippet}`
    : `保存失败：${reply.error || "未知错误"}`;
  saveButton.disabled = false;
  if (reply.success) {
    showPastedImage("");
    await rememberTags(tags);
    showTagChips();
    refresh();
  }
}

saveButton.addEventListener("click", save);
document.getElementById("pasted-remove").addEventListener("click", () => showPastedImage(""));
tagsField.addEventListener("input", showTagChips);
document.addEventListener("paste", takePastedImage);
document.addEventListener("keydown", (event) => {
  if (event.key === "Enter" && (event.ctrlKey || event.metaKey)) {
    event.preventDefault();
    save();
  }
});
showTagChips();
refresh();
