// Modal layers (the side panel with its overlay, the context menu) stack above
// the frame's title bar (level 999), so their own controls are never covered
// and the window buttons stay out of reach while they are open.
export const modalLayer = "z-[1000]";
