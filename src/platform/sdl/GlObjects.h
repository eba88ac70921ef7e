#pragma once
// Owning handles of GL objects (buffers, vertex arrays, textures, frame buffers, programs): each deletes its
// object when it goes, so nothing leaks when a renderer is torn down or rebuilt.
#include <string>
#include <utility>

#include "platform/Math.h"
#include "platform/sdl/Gl.h"

namespace platform::sdl {

/// A GL object name owned by one handle; `Release` is the matching glDelete call.
template <void (*Release)(const Gl&, GLuint)>
class GlObject {
 public:
  GlObject() = default;
  GlObject(const Gl& gl, GLuint id) : gl_(&gl), id_(id) {}
  GlObject(GlObject&& o) noexcept : gl_(o.gl_), id_(std::exchange(o.id_, 0)) {}
  GlObject& operator=(GlObject&& o) noexcept {
    if (this != &o) {
      Reset();
      gl_ = o.gl_;
      id_ = std::exchange(o.id_, 0);
    }
    return *this;
  }
  GlObject(const GlObject&) = delete;
  GlObject& operator=(const GlObject&) = delete;
  ~GlObject() { Reset(); }

  GLuint id() const { return id_; }
  explicit operator bool() const { return id_ != 0; }
  void Reset() {
    if (id_ && gl_) Release(*gl_, id_);
    id_ = 0;
  }

 private:
  const Gl* gl_ = nullptr;
  GLuint id_ = 0;
};

namespace detail {
inline void ReleaseBuffer(const Gl& gl, GLuint id) { gl.DeleteBuffers(1, &id); }
inline void ReleaseVertexArray(const Gl& gl, GLuint id) { gl.DeleteVertexArrays(1, &id); }
inline void ReleaseTexture(const Gl& gl, GLuint id) { gl.DeleteTextures(1, &id); }
inline void ReleaseFramebuffer(const Gl& gl, GLuint id) { gl.DeleteFramebuffers(1, &id); }
inline void ReleaseRenderbuffer(const Gl& gl, GLuint id) { gl.DeleteRenderbuffers(1, &id); }
inline void ReleaseProgram(const Gl& gl, GLuint id) { gl.DeleteProgram(id); }
}  // namespace detail

using GlBuffer = GlObject<detail::ReleaseBuffer>;
using GlVertexArray = GlObject<detail::ReleaseVertexArray>;
using GlTexture = GlObject<detail::ReleaseTexture>;
using GlFramebuffer = GlObject<detail::ReleaseFramebuffer>;
using GlRenderbuffer = GlObject<detail::ReleaseRenderbuffer>;
using GlProgramName = GlObject<detail::ReleaseProgram>;

GlBuffer MakeBuffer(const Gl& gl);
GlVertexArray MakeVertexArray(const Gl& gl);
GlTexture MakeTexture(const Gl& gl);

/// A linked shader program with uniform setters by name.
class ShaderProgram {
 public:
  ShaderProgram() = default;
  /// Compiles and links; throws std::runtime_error with the GL log when the driver rejects the source (a fault
  /// of our own shaders, not of content).
  ShaderProgram(const Gl& gl, const std::string& vertexSource, const std::string& fragmentSource);

  void Use() const { gl_->UseProgram(name_.id()); }
  GLint Location(const char* uniform) const { return gl_->GetUniformLocation(name_.id(), uniform); }
  void Set(const char* uniform, int v) const { gl_->Uniform1i(Location(uniform), v); }
  void Set(const char* uniform, float v) const { gl_->Uniform1f(Location(uniform), v); }
  void Set(const char* uniform, Vec2 v) const { gl_->Uniform2f(Location(uniform), v.x, v.y); }
  void Set(const char* uniform, Vec3 v) const { gl_->Uniform3f(Location(uniform), v.x, v.y, v.z); }
  void Set(const char* uniform, Vec4 v) const { gl_->Uniform4f(Location(uniform), v.x, v.y, v.z, v.w); }
  void Set(const char* uniform, const Mat4& m) const;

 private:
  const Gl* gl_ = nullptr;
  GlProgramName name_;
};

}  // namespace platform::sdl
