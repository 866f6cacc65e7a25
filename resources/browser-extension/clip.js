// Builds the "saveMemo" payload of a context-menu click.
export const MENU_IDS = {
  selection: "kelo-clip-selection",
  link: "kelo-clip-link",
  image: "kelo-clip-image",
  page: "kelo-clip-page",
};

export function payloadForClick(info, tab) {
  const page = { url: info.pageUrl || tab?.url || "", pageTitle: tab?.title || "" };
  switch (info.menuItemId) {
    case MENU_IDS.selection:
      return { type: "selection", text: info.selectionText || "", ...page };
    case MENU_IDS.link:
      return { type: "link", linkUrl: info.linkUrl || "", linkText: info.selectionText || "", ...page };
    case MENU_IDS.image: {
      const source = info.srcUrl || "";
      // Inline pictures travel as they are; pictures on the web are fetched by Kelo.
      return source.startsWith("data:")
        ? { type: "image", imageData: source, ...page }
        : { type: "image", imageUrl: source, ...page };
    }
    case MENU_IDS.page:
      return { type: "page", ...page };
    default:
      return null;
  }
}
