#pragma once
// GPU objects whose CPU owner went away: destructors only queue them, and the renderer deletes
// them on its next frame, where a context is current.
namespace engine::gpu {

enum class Kind { Texture, Buffer, VertexArray };
void queueRelease(Kind kind, unsigned id);
// Deletes everything queued (a context must be current).
void releaseQueued();

}  // namespace engine::gpu
