// Drives Kelo's extension in a running Chromium over the DevTools protocol: finds the extension's
// service worker and makes it send "ping", "getStats" and "saveMemo" to the native host.
// Usage: node --experimental-websocket chromium-clip.mjs PORT EXTENSION_ID TIMEOUT_MS
// Prints one JSON object {ping, getStats, saveMemo} (or {error}) on standard output.
import http from "node:http";

const [port, extensionId, timeoutText] = process.argv.slice(2);
const deadline = Date.now() + Number(timeoutText || 60000);
const origin = `chrome-extension://${extensionId}/`;

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// Steps go to standard error, so that a time-out says where it stood.
const progress = (step) => process.stderr.write(`[chromium-clip] ${step}\n`);

function finish(result, code = 0) {
  process.stdout.write(JSON.stringify(result) + "\n");
  process.exit(code);
}

setTimeout(() => finish({ error: "timed out" }, 1), Math.max(0, deadline - Date.now())).unref();

// One plain request per poll, its connection closed after it: a kept-alive connection to the
// DevTools server stalls the start of the extension's service worker.
function listTargets() {
  return new Promise((resolve, reject) => {
    const request = http.get({ host: "127.0.0.1", port, path: "/json/list", agent: false }, (response) => {
      let body = "";
      response.setEncoding("utf8");
      response.on("data", (chunk) => (body += chunk));
      response.on("end", () => {
        try {
          resolve(JSON.parse(body));
        } catch (error) {
          reject(error);
        }
      });
    });
    request.on("error", reject);
  });
}

async function findWorker() {
  while (Date.now() < deadline) {
    try {
      const targets = await listTargets();
      const worker = targets.find((t) => t.type === "service_worker" && t.url.startsWith(origin));
      if (worker) return worker;
    } catch {
      // DevTools not listening yet
    }
    await sleep(250);
  }
  throw new Error("no service worker of the extension");
}

function connect(url) {
  return new Promise((resolve, reject) => {
    const socket = new WebSocket(url);
    let nextId = 1;
    const pending = new Map();
    socket.onmessage = (event) => {
      const message = JSON.parse(event.data);
      const waiter = pending.get(message.id);
      if (waiter) {
        pending.delete(message.id);
        waiter(message);
      }
    };
    socket.onerror = () => reject(new Error("DevTools connection failed"));
    socket.onopen = () =>
      resolve((method, params) =>
        new Promise((done) => {
          const id = nextId++;
          pending.set(id, done);
          socket.send(JSON.stringify({ id, method, params }));
        }));
  });
}

async function sendFromWorker(call, message) {
  const expression = `new Promise((resolve) => {
    chrome.runtime.sendNativeMessage("com.qzj.kelo", ${JSON.stringify(message)}, (reply) => {
      const error = chrome.runtime.lastError ? chrome.runtime.lastError.message : null;
      resolve(JSON.stringify({ reply: reply ?? null, error }));
    });
  })`;
  for (;;) {
    const answer = await call("Runtime.evaluate", { expression, awaitPromise: true, returnByValue: true });
    const failure = answer.error || answer.result?.exceptionDetails;
    if (!failure) return JSON.parse(answer.result.result.value);
    // Right after its start the worker may not have its extension bindings yet.
    if (!JSON.stringify(failure).includes("chrome is not defined") || Date.now() > deadline)
      return { error: JSON.stringify(failure) };
    await sleep(250);
  }
}

try {
  const worker = await findWorker();
  progress("service worker found");
  const call = await connect(worker.webSocketDebuggerUrl);
  progress("connected");
  // A worker reached while it starts may be held for the debugger; let it run.
  await call("Runtime.runIfWaitingForDebugger", {});
  const ping = await sendFromWorker(call, { action: "ping" });
  progress("ping answered");
  const getStats = await sendFromWorker(call, { action: "getStats" });
  const saveMemo = await sendFromWorker(call, {
    action: "saveMemo",
    payload: {
      type: "selection",
      text: "来自 Chromium 的剪藏 #端到端",
      pageTitle: "End to end",
      url: "https://example.com/clip",
      tags: ["浏览器"],
    },
  });
  finish({ ping, getStats, saveMemo });
} catch (error) {
  finish({ error: String(error) }, 1);
}
