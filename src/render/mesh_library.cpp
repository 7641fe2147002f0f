#include "render/mesh_library.h"

#include <cstdint>

#include "render/gl_api.h"

namespace sushi {

namespace {

const void* Offset(std::size_t bytes) {
  return reinterpret_cast<const void*>(bytes);
}

}  // namespace

MeshLibrary::MeshLibrary() {
  for (int i = 0; i < MeshRenderer::kMeshCount; ++i) {
    meshes_[static_cast<std::size_t>(i)].geometry =
        MeshGeometry::Build(static_cast<MeshRenderer::Mesh>(i));
    Upload(meshes_[static_cast<std::size_t>(i)]);
  }
}

MeshLibrary::~MeshLibrary() {
  for (GpuMesh& mesh : meshes_) {
    glDeleteBuffers(1, &mesh.vertexBuffer);
    glDeleteBuffers(1, &mesh.indexBuffer);
    glDeleteBuffers(1, &mesh.instanceBuffer);
    glDeleteVertexArrays(1, &mesh.vertexArray);
  }
}

void MeshLibrary::Upload(GpuMesh& mesh) {
  const auto& positions = mesh.geometry.positions();
  const auto& indices = mesh.geometry.indices();
  mesh.indexCount = static_cast<int>(indices.size());
  glGenVertexArrays(1, &mesh.vertexArray);
  glBindVertexArray(mesh.vertexArray);

  glGenBuffers(1, &mesh.vertexBuffer);
  glBindBuffer(GL_ARRAY_BUFFER, mesh.vertexBuffer);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(positions.size() * sizeof(glm::vec3)),
               positions.data(), GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(glm::vec3), nullptr);
  glGenBuffers(1, &mesh.indexBuffer);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh.indexBuffer);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER,
               static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint16_t)), indices.data(),
               GL_STATIC_DRAW);

  glGenBuffers(1, &mesh.instanceBuffer);
  glBindBuffer(GL_ARRAY_BUFFER, mesh.instanceBuffer);
  for (GLuint column = 0; column < 4; ++column) {
    glEnableVertexAttribArray(2 + column);
    glVertexAttribPointer(2 + column, 4, GL_FLOAT, GL_FALSE, sizeof(MeshInstance),
                          Offset(offsetof(MeshInstance, model) + column * sizeof(glm::vec4)));
    glVertexAttribDivisor(2 + column, 1);
  }
  glEnableVertexAttribArray(6);
  glVertexAttribPointer(6, 4, GL_FLOAT, GL_FALSE, sizeof(MeshInstance),
                        Offset(offsetof(MeshInstance, color)));
  glVertexAttribDivisor(6, 1);
  glBindVertexArray(0);
}

int MeshLibrary::Draw(MeshRenderer::Mesh kind, std::span<const MeshInstance> instances) {
  if (instances.empty()) return 0;
  GpuMesh& mesh = meshes_[static_cast<std::size_t>(kind)];
  glBindVertexArray(mesh.vertexArray);
  glBindBuffer(GL_ARRAY_BUFFER, mesh.instanceBuffer);
  // A fresh store each frame lets the driver hand out new memory instead of waiting for the
  // previous frame's draw to finish reading.
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instances.size_bytes()), instances.data(),
               GL_STREAM_DRAW);
  glDrawElementsInstanced(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_SHORT, nullptr,
                          static_cast<GLsizei>(instances.size()));
  glBindVertexArray(0);
  return 1;
}

const MeshGeometry& MeshLibrary::geometry(MeshRenderer::Mesh kind) const {
  return meshes_[static_cast<std::size_t>(kind)].geometry;
}

}  // namespace sushi
