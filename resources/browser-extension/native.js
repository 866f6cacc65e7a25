// The one way the extension talks to Kelo: the native messaging host "com.qzj.kelo" (kelo_host),
// one message and one reply per call.
export const HOST_NAME = "com.qzj.kelo";

export function sendToKelo(message) {
  return new Promise((resolve) => {
    try {
      chrome.runtime.sendNativeMessage(HOST_NAME, message, (reply) => {
        if (chrome.runtime.lastError) {
          resolve({ success: false, error: chrome.runtime.lastError.message });
        } else if (reply === undefined || reply === null) {
          resolve({ success: false, error: "Kelo 没有回复" });
        } else {
          resolve(reply);
        }
      });
    } catch (error) {
      resolve({ success: false, error: String(error) });
    }
  });
}

export const ping = () => sendToKelo({ action: "ping" });
export const getStats = () => sendToKelo({ action: "getStats" });
export const saveMemo = (payload) => sendToKelo({ action: "saveMemo", payload });
