// The toolbar popup: shows whether Kelo answers and clips the current page (or its selection)
// with an optional comment and tags.
import { getStats, ping, saveMemo } from "./native.js";

const statusLabel = document.getElementById("status");
const statsLabel = document.getElementById("stats");
const resultLabel = document.getElementById("result");
const saveButton = document.getElementById("save");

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
  saveButton.disabled = true;
  resultLabel.textContent = "正在保存…";
  const [tab] = await chrome.tabs.query({ active: true, currentWindow: true });
  const text = tab ? await selectedText(tab.id) : "";
  const tags = document.getElementById("tags").value.split(/[\s,，]+/).filter(Boolean);
  const payload = {
    type: text ? "selection" : "page",
    text,
    pageTitle: tab?.title || "",
    url: tab?.url || "",
    customComment: document.getElementById("comment").value,
    tags,
  };
  const reply = await saveMemo(payload);
  resultLabel.textContent = reply.success
    ? `已保存：${reply.contentSnippet}`
    : `保存失败：${reply.error || "未知错误"}`;
  saveButton.disabled = false;
  if (reply.success) refresh();
}

saveButton.addEventListener("click", save);
refresh();
