// The GL entry points, loaded by libepoxy from whatever context is current. Only engine/gfx sources include it,
// so no other part of the build sees GL.
#pragma once
#include <epoxy/gl.h>
