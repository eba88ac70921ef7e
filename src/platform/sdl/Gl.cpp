/*
 * Fills the table of GL entry points by asking SDL for each one by name. A missing function does
 * not stop the loading: the constructor runs through the whole list and leaves the outcome in `ok`
 * and `missing`, which the creator of the table has to check before drawing with it.
 */
#include "platform/sdl/Gl.h"

#include <SDL.h>

namespace platform::sdl {

// The cast is unchecked, so the name must belong to the slot it is paired with. A mismatch would
// still compile, and the call would then go through the wrong signature.
template <class F>
void Gl::Load(F& slot, const char* name) {
  slot = reinterpret_cast<F>(SDL_GL_GetProcAddress(name));
  // Only the first failure is recorded. If glStencilOp and glBlitFramebuffer were both absent,
  // `missing` would say glStencilOp, since it is loaded earlier.
  if (!slot && ok) {
    ok = false;
    missing = name;
  }
}

// SDL looks the names up for the current context, so one must be current before this runs. A new
// entry point needs both a slot in the header and a line here; without the line the slot stays
// null and calling it crashes.
Gl::Gl() {
  Load(Viewport, "glViewport");
  Load(Scissor, "glScissor");
  Load(Clear, "glClear");
  Load(ClearColor, "glClearColor");
  Load(Enable, "glEnable");
  Load(Disable, "glDisable");
  Load(DepthFunc, "glDepthFunc");
  Load(DepthMask, "glDepthMask");
  Load(CullFace, "glCullFace");
  Load(FrontFace, "glFrontFace");
  Load(BlendFunc, "glBlendFunc");
  Load(BlendFuncSeparate, "glBlendFuncSeparate");
  Load(BlendEquation, "glBlendEquation");
  Load(ColorMask, "glColorMask");
  Load(PolygonOffset, "glPolygonOffset");
  Load(StencilFunc, "glStencilFunc");
  Load(StencilOp, "glStencilOp");
  Load(GetError, "glGetError");
  Load(GetString, "glGetString");
  Load(GetIntegerv, "glGetIntegerv");
  Load(ReadPixels, "glReadPixels");
  Load(ReadBuffer, "glReadBuffer");
  Load(PixelStorei, "glPixelStorei");
  Load(Finish, "glFinish");

  Load(CreateShader, "glCreateShader");
  Load(ShaderSource, "glShaderSource");
  Load(CompileShader, "glCompileShader");
  Load(GetShaderiv, "glGetShaderiv");
  Load(GetShaderInfoLog, "glGetShaderInfoLog");
  Load(DeleteShader, "glDeleteShader");
  Load(CreateProgram, "glCreateProgram");
  Load(AttachShader, "glAttachShader");
  Load(BindAttribLocation, "glBindAttribLocation");
  Load(LinkProgram, "glLinkProgram");
  Load(GetProgramiv, "glGetProgramiv");
  Load(GetProgramInfoLog, "glGetProgramInfoLog");
  Load(DeleteProgram, "glDeleteProgram");
  Load(UseProgram, "glUseProgram");
  Load(GetUniformLocation, "glGetUniformLocation");
  Load(Uniform1i, "glUniform1i");
  Load(Uniform1f, "glUniform1f");
  Load(Uniform2f, "glUniform2f");
  Load(Uniform3f, "glUniform3f");
  Load(Uniform4f, "glUniform4f");
  Load(UniformMatrix4fv, "glUniformMatrix4fv");

  Load(GenBuffers, "glGenBuffers");
  Load(DeleteBuffers, "glDeleteBuffers");
  Load(BindBuffer, "glBindBuffer");
  Load(BufferData, "glBufferData");
  Load(BufferSubData, "glBufferSubData");
  Load(GenVertexArrays, "glGenVertexArrays");
  Load(DeleteVertexArrays, "glDeleteVertexArrays");
  Load(BindVertexArray, "glBindVertexArray");
  Load(EnableVertexAttribArray, "glEnableVertexAttribArray");
  Load(VertexAttribPointer, "glVertexAttribPointer");
  // Together with glDrawElementsInstanced this allows attributes that advance per instance instead
  // of per vertex.
  Load(VertexAttribDivisor, "glVertexAttribDivisor");
  Load(DrawArrays, "glDrawArrays");
  Load(DrawElements, "glDrawElements");
  Load(DrawElementsInstanced, "glDrawElementsInstanced");

  Load(GenTextures, "glGenTextures");
  Load(DeleteTextures, "glDeleteTextures");
  Load(BindTexture, "glBindTexture");
  Load(ActiveTexture, "glActiveTexture");
  Load(TexImage2D, "glTexImage2D");
  Load(TexSubImage2D, "glTexSubImage2D");
  Load(TexParameteri, "glTexParameteri");
  Load(GenerateMipmap, "glGenerateMipmap");

  Load(GenFramebuffers, "glGenFramebuffers");
  Load(DeleteFramebuffers, "glDeleteFramebuffers");
  Load(BindFramebuffer, "glBindFramebuffer");
  Load(FramebufferTexture2D, "glFramebufferTexture2D");
  Load(FramebufferRenderbuffer, "glFramebufferRenderbuffer");
  Load(CheckFramebufferStatus, "glCheckFramebufferStatus");
  Load(GenRenderbuffers, "glGenRenderbuffers");
  Load(DeleteRenderbuffers, "glDeleteRenderbuffers");
  Load(BindRenderbuffer, "glBindRenderbuffer");
  Load(RenderbufferStorage, "glRenderbufferStorage");
  // Multisampled storage cannot be read back directly; its samples are first resolved with
  // glBlitFramebuffer, loaded next.
  Load(RenderbufferStorageMultisample, "glRenderbufferStorageMultisample");
  Load(BlitFramebuffer, "glBlitFramebuffer");
}

}  // namespace platform::sdl
