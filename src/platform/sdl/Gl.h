/*
 * Holds the GL functions as plain function pointers named without their gl prefix, so a call reads
 * `gl.Clear(...)`. The renderer classes and the owning GL handles take the table by reference and
 * keep referring to it, so it has to stay at its address, with its context alive, for as long as
 * they exist. All slots start null and are filled by the constructor.
 */
#pragma once
// The OpenGL 3.3 core functions the renderer uses, loaded through SDL's GL loader. One table per GL context.
// (The GL 1.x prototypes of the system header only lend their types; nothing calls them directly.)
#include <SDL_opengl.h>

#include <string>

namespace platform::sdl {

/// Entry points of the current GL context. Construct it once the context is current.
struct Gl {
  /// Loads every entry point; `ok` is false (and `missing` names the first absent one) if any is missing.
  Gl();

  // Starts true and can only turn false while loading, so a single check after construction covers
  // the whole table.
  bool ok = true;
  // Empty while `ok` is true.
  std::string missing;

  // decltype does not evaluate its operand, so naming the system prototype here takes over its
  // exact type, calling convention included, without needing the function at link time.
  decltype(&glViewport) Viewport = nullptr;
  decltype(&glScissor) Scissor = nullptr;
  decltype(&glClear) Clear = nullptr;
  decltype(&glClearColor) ClearColor = nullptr;
  decltype(&glEnable) Enable = nullptr;
  decltype(&glDisable) Disable = nullptr;
  decltype(&glDepthFunc) DepthFunc = nullptr;
  decltype(&glDepthMask) DepthMask = nullptr;
  decltype(&glCullFace) CullFace = nullptr;
  decltype(&glFrontFace) FrontFace = nullptr;
  decltype(&glBlendFunc) BlendFunc = nullptr;
  // The PFN types come from the GL extension header and serve the functions for which the system
  // header cannot be counted on to have a prototype.
  PFNGLBLENDFUNCSEPARATEPROC BlendFuncSeparate = nullptr;
  PFNGLBLENDEQUATIONPROC BlendEquation = nullptr;
  decltype(&glColorMask) ColorMask = nullptr;
  decltype(&glPolygonOffset) PolygonOffset = nullptr;
  decltype(&glStencilFunc) StencilFunc = nullptr;
  decltype(&glStencilOp) StencilOp = nullptr;
  // Reading an error also clears it, so a stray call elsewhere would hide the error from
  // FrameRenderer's check at the end of the frame.
  decltype(&glGetError) GetError = nullptr;
  decltype(&glGetString) GetString = nullptr;
  decltype(&glGetIntegerv) GetIntegerv = nullptr;
  decltype(&glReadPixels) ReadPixels = nullptr;
  decltype(&glReadBuffer) ReadBuffer = nullptr;
  decltype(&glPixelStorei) PixelStorei = nullptr;
  decltype(&glFinish) Finish = nullptr;

  // ShaderProgram goes through these in order: create, source, compile and check each stage, then
  // attach, link and check the program.
  PFNGLCREATESHADERPROC CreateShader = nullptr;
  PFNGLSHADERSOURCEPROC ShaderSource = nullptr;
  PFNGLCOMPILESHADERPROC CompileShader = nullptr;
  PFNGLGETSHADERIVPROC GetShaderiv = nullptr;
  PFNGLGETSHADERINFOLOGPROC GetShaderInfoLog = nullptr;
  PFNGLDELETESHADERPROC DeleteShader = nullptr;
  PFNGLCREATEPROGRAMPROC CreateProgram = nullptr;
  PFNGLATTACHSHADERPROC AttachShader = nullptr;
  PFNGLBINDATTRIBLOCATIONPROC BindAttribLocation = nullptr;
  PFNGLLINKPROGRAMPROC LinkProgram = nullptr;
  PFNGLGETPROGRAMIVPROC GetProgramiv = nullptr;
  PFNGLGETPROGRAMINFOLOGPROC GetProgramInfoLog = nullptr;
  PFNGLDELETEPROGRAMPROC DeleteProgram = nullptr;
  PFNGLUSEPROGRAMPROC UseProgram = nullptr;
  PFNGLGETUNIFORMLOCATIONPROC GetUniformLocation = nullptr;
  // The uniform setters write to the program currently in use, so UseProgram has to come first.
  PFNGLUNIFORM1IPROC Uniform1i = nullptr;
  PFNGLUNIFORM1FPROC Uniform1f = nullptr;
  PFNGLUNIFORM2FPROC Uniform2f = nullptr;
  PFNGLUNIFORM3FPROC Uniform3f = nullptr;
  PFNGLUNIFORM4FPROC Uniform4f = nullptr;
  PFNGLUNIFORMMATRIX4FVPROC UniformMatrix4fv = nullptr;

  PFNGLGENBUFFERSPROC GenBuffers = nullptr;
  // The Delete functions are called from the destructors of the handles in GlObjects.h, through a
  // stored pointer to this table.
  PFNGLDELETEBUFFERSPROC DeleteBuffers = nullptr;
  PFNGLBINDBUFFERPROC BindBuffer = nullptr;
  PFNGLBUFFERDATAPROC BufferData = nullptr;
  PFNGLBUFFERSUBDATAPROC BufferSubData = nullptr;
  PFNGLGENVERTEXARRAYSPROC GenVertexArrays = nullptr;
  PFNGLDELETEVERTEXARRAYSPROC DeleteVertexArrays = nullptr;
  PFNGLBINDVERTEXARRAYPROC BindVertexArray = nullptr;
  PFNGLENABLEVERTEXATTRIBARRAYPROC EnableVertexAttribArray = nullptr;
  PFNGLVERTEXATTRIBPOINTERPROC VertexAttribPointer = nullptr;
  // A divisor of 0 advances an attribute per vertex, 1 per instance.
  PFNGLVERTEXATTRIBDIVISORPROC VertexAttribDivisor = nullptr;
  decltype(&glDrawArrays) DrawArrays = nullptr;
  decltype(&glDrawElements) DrawElements = nullptr;
  PFNGLDRAWELEMENTSINSTANCEDPROC DrawElementsInstanced = nullptr;

  decltype(&glGenTextures) GenTextures = nullptr;
  decltype(&glDeleteTextures) DeleteTextures = nullptr;
  decltype(&glBindTexture) BindTexture = nullptr;
  PFNGLACTIVETEXTUREPROC ActiveTexture = nullptr;
  decltype(&glTexImage2D) TexImage2D = nullptr;
  decltype(&glTexSubImage2D) TexSubImage2D = nullptr;
  decltype(&glTexParameteri) TexParameteri = nullptr;
  PFNGLGENERATEMIPMAPPROC GenerateMipmap = nullptr;

  PFNGLGENFRAMEBUFFERSPROC GenFramebuffers = nullptr;
  PFNGLDELETEFRAMEBUFFERSPROC DeleteFramebuffers = nullptr;
  PFNGLBINDFRAMEBUFFERPROC BindFramebuffer = nullptr;
  PFNGLFRAMEBUFFERTEXTURE2DPROC FramebufferTexture2D = nullptr;
  PFNGLFRAMEBUFFERRENDERBUFFERPROC FramebufferRenderbuffer = nullptr;
  // Attachments can be rejected as a combination, so a frame buffer is checked for completeness
  // after they are set.
  PFNGLCHECKFRAMEBUFFERSTATUSPROC CheckFramebufferStatus = nullptr;
  PFNGLGENRENDERBUFFERSPROC GenRenderbuffers = nullptr;
  PFNGLDELETERENDERBUFFERSPROC DeleteRenderbuffers = nullptr;
  PFNGLBINDRENDERBUFFERPROC BindRenderbuffer = nullptr;
  PFNGLRENDERBUFFERSTORAGEPROC RenderbufferStorage = nullptr;
  PFNGLRENDERBUFFERSTORAGEMULTISAMPLEPROC RenderbufferStorageMultisample = nullptr;
  PFNGLBLITFRAMEBUFFERPROC BlitFramebuffer = nullptr;

 private:
  // Declared only; the definition sits in Gl.cpp beside the constructor, its one user.
  template <class F>
  void Load(F& slot, const char* name);
};

}  // namespace platform::sdl
