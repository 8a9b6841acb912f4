#pragma once

namespace vd {

// The web engine's start-up settings for the board's web page, made before the application object exists (the
// program's main() and every test or bench that shows the board's web page call it):
// - as root Chromium refuses to start with its sandbox, so only then is the sandbox turned off;
// - the page is drawn by the software scene graph, not OpenGL: on a PC whose OpenGL is Mesa's software
//   renderer every tick of the clock or the message redrew the whole window through it (a fifth of a core);
// - without the sandbox the renderer is started directly, not through Chromium's zygote processes, which held
//   some 100 MB more for nothing the board needs;
// - on X11 no OpenGL driver is loaded at all, since nothing of the program draws with it (a faster, smaller start).
// What the environment already sets is left as it is.
void prepareWebEngine();

} // namespace vd
