/*
 * Creates GL objects inside owning handles and builds shader programs from source. A failed
 * compile or link ends in an exception carrying the driver's log, so a ShaderProgram built from
 * sources is always linked.
 */
#include "platform/sdl/GlObjects.h"

#include <stdexcept>
#include <vector>

#include <glm/gtc/type_ptr.hpp>

namespace platform::sdl {

GlBuffer MakeBuffer(const Gl& gl) {
  GLuint id = 0;
  gl.GenBuffers(1, &id);
  return GlBuffer(gl, id);
}

GlVertexArray MakeVertexArray(const Gl& gl) {
  GLuint id = 0;
  gl.GenVertexArrays(1, &id);
  return GlVertexArray(gl, id);
}

GlTexture MakeTexture(const Gl& gl) {
  GLuint id = 0;
  gl.GenTextures(1, &id);
  return GlTexture(gl, id);
}

namespace {

// Returns a bare shader name that the caller must delete; on failure it is deleted here before the
// throw.
GLuint CompileStage(const Gl& gl, GLenum stage, const std::string& source) {
  const GLuint shader = gl.CreateShader(stage);
  const char* text = source.c_str();
  gl.ShaderSource(shader, 1, &text, nullptr);
  gl.CompileShader(shader);
  GLint done = 0;
  gl.GetShaderiv(shader, GL_COMPILE_STATUS, &done);
  if (done) return shader;
  GLint length = 0;
  gl.GetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
  // The extra zero byte keeps the text terminated even when the driver reports a log length of 0.
  std::vector<char> log(std::size_t(length) + 1, '\0');
  gl.GetShaderInfoLog(shader, length, nullptr, log.data());
  gl.DeleteShader(shader);
  throw std::runtime_error(std::string("RENDER: shader does not compile: ") + log.data());
}

}  // namespace

ShaderProgram::ShaderProgram(const Gl& gl, const std::string& vertexSource, const std::string& fragmentSource)
    : gl_(&gl), name_(gl, gl.CreateProgram()) {
  const GLuint vs = CompileStage(gl, GL_VERTEX_SHADER, vertexSource);
  const GLuint fs = CompileStage(gl, GL_FRAGMENT_SHADER, fragmentSource);
  gl.AttachShader(name_.id(), vs);
  gl.AttachShader(name_.id(), fs);
  gl.LinkProgram(name_.id());
  // An attached shader is only marked for deletion and goes when the program does.
  gl.DeleteShader(vs);
  gl.DeleteShader(fs);
  GLint linked = 0;
  gl.GetProgramiv(name_.id(), GL_LINK_STATUS, &linked);
  if (linked) return;
  GLint length = 0;
  gl.GetProgramiv(name_.id(), GL_INFO_LOG_LENGTH, &length);
  std::vector<char> log(std::size_t(length) + 1, '\0');
  gl.GetProgramInfoLog(name_.id(), length, nullptr, log.data());
  // The handle `name_` is already built, so the throw deletes the program.
  throw std::runtime_error(std::string("RENDER: shader program does not link: ") + log.data());
}

void ShaderProgram::Set(const char* uniform, const Mat4& m) const {
  // GL_FALSE because glm already stores matrices by column, as GL expects.
  gl_->UniformMatrix4fv(Location(uniform), 1, GL_FALSE, glm::value_ptr(m));
}

}  // namespace platform::sdl
