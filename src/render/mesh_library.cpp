/*
 * Uploads each primitive shape once into its own vertex array and then draws batches of copies
 * with one instanced call. The constructor fills the vertex and index buffers and records the
 * attribute layout; later draws only replace the instance data and bind that vertex array. The
 * ground grid takes another path: it has indices but no vertex buffer, and the indices are rebuilt
 * when its column or row count changes.
 */
#include "render/mesh_library.h"

#include <cstdint>

#include "render/gl_api.h"

namespace sushi {

namespace {

// With a buffer bound to GL_ARRAY_BUFFER, GL reads the pointer argument of glVertexAttribPointer
// as a byte offset into that buffer.
const void* Offset(std::size_t bytes) {
  return reinterpret_cast<const void*>(bytes);
}

}  // namespace

MeshLibrary::MeshLibrary() {
  // The enum value doubles as the array index, and Draw looks meshes up with the same cast.
  for (int i = 0; i < MeshRenderer::kMeshCount; ++i) {
    Upload(meshes_[static_cast<std::size_t>(i)],
           FlatMesh::From(MeshGeometry::Build(static_cast<MeshRenderer::Mesh>(i))));
  }
  Upload(groundSides_, FlatMesh::From(MeshGeometry::BuildBoxWithoutTop()));
  glGenVertexArrays(1, &gridVertexArray_);
  glGenBuffers(1, &gridIndexBuffer_);
}

MeshLibrary::~MeshLibrary() {
  for (GpuMesh& mesh : meshes_) Delete(mesh);
  Delete(groundSides_);
  glDeleteBuffers(1, &gridIndexBuffer_);
  glDeleteVertexArrays(1, &gridVertexArray_);
}

void MeshLibrary::Delete(GpuMesh& mesh) {
  glDeleteBuffers(1, &mesh.vertexBuffer);
  glDeleteBuffers(1, &mesh.indexBuffer);
  glDeleteBuffers(1, &mesh.instanceBuffer);
  glDeleteVertexArrays(1, &mesh.vertexArray);
}

void MeshLibrary::Upload(GpuMesh& mesh, const FlatMesh& shape) {
  using Vertex = FlatMesh::Vertex;
  const auto& vertices = shape.vertices();
  const auto& indices = shape.indices();
  mesh.indexCount = static_cast<int>(indices.size());
  glGenVertexArrays(1, &mesh.vertexArray);
  glBindVertexArray(mesh.vertexArray);

  glGenBuffers(1, &mesh.vertexBuffer);
  // glVertexAttribPointer captures the buffer bound here, so binding the instance buffer further
  // down leaves inputs 0 and 1 reading from this one.
  glBindBuffer(GL_ARRAY_BUFFER, mesh.vertexBuffer);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex)),
               vertices.data(), GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                        Offset(offsetof(Vertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), Offset(offsetof(Vertex, normal)));
  glGenBuffers(1, &mesh.indexBuffer);
  // The vertex array remembers this binding, so it must be bound by now, and drawing needs no
  // index buffer bind.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh.indexBuffer);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER,
               static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint16_t)), indices.data(),
               GL_STATIC_DRAW);

  glGenBuffers(1, &mesh.instanceBuffer);
  glBindBuffer(GL_ARRAY_BUFFER, mesh.instanceBuffer);
  // A matrix input takes four consecutive locations, one per column: column 2 goes to location 4,
  // 32 bytes into the model matrix.
  for (GLuint column = 0; column < 4; ++column) {
    glEnableVertexAttribArray(2 + column);
    glVertexAttribPointer(2 + column, 4, GL_FLOAT, GL_FALSE, sizeof(MeshInstance),
                          Offset(offsetof(MeshInstance, model) + column * sizeof(glm::vec4)));
    // Divisor 1 advances the input once per instance instead of once per vertex.
    glVertexAttribDivisor(2 + column, 1);
  }
  glEnableVertexAttribArray(6);
  glVertexAttribPointer(6, 4, GL_FLOAT, GL_FALSE, sizeof(MeshInstance),
                        Offset(offsetof(MeshInstance, color)));
  glVertexAttribDivisor(6, 1);
  glEnableVertexAttribArray(7);
  glVertexAttribPointer(7, 1, GL_FLOAT, GL_FALSE, sizeof(MeshInstance),
                        Offset(offsetof(MeshInstance, waterShare)));
  glVertexAttribDivisor(7, 1);
  glBindVertexArray(0);
}

int MeshLibrary::Draw(MeshRenderer::Mesh kind, std::span<const MeshInstance> instances) {
  return Draw(meshes_[static_cast<std::size_t>(kind)], instances);
}

int MeshLibrary::DrawGroundSides(std::span<const MeshInstance> instances) {
  return Draw(groundSides_, instances);
}

int MeshLibrary::DrawGrid(int columns, int rows) {
  glBindVertexArray(gridVertexArray_);
  // The shape starts as 0 x 0 with an index count of 0, so the first grid with cells always builds
  // its indices.
  if (gridShape_ != glm::ivec2(columns, rows)) {
    gridShape_ = {columns, rows};
    std::vector<std::uint16_t> indices;
    indices.reserve(static_cast<std::size_t>(columns * rows * 6));
    const auto at = [columns](int column, int row) {
      // Corner numbers must fit 16 bits, so (columns + 1) * (rows + 1) may not exceed 65536.
      return static_cast<std::uint16_t>(row * (columns + 1) + column);
    };
    for (int row = 0; row < rows; ++row) {
      for (int column = 0; column < columns; ++column) {
        // With 2 columns, the first cell gives triangles 0, 3, 4 and 0, 4, 1.
        indices.insert(indices.end(),
                       {at(column, row), at(column, row + 1), at(column + 1, row + 1),
                        at(column, row), at(column + 1, row + 1), at(column + 1, row)});
      }
    }
    gridIndexCount_ = static_cast<int>(indices.size());
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gridIndexBuffer_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint16_t)), indices.data(),
                 GL_STATIC_DRAW);
  }
  glDrawElements(GL_TRIANGLES, gridIndexCount_, GL_UNSIGNED_SHORT, nullptr);
  glBindVertexArray(0);
  return 1;
}

int MeshLibrary::Draw(GpuMesh& mesh, std::span<const MeshInstance> instances) {
  if (instances.empty()) return 0;
  glBindVertexArray(mesh.vertexArray);
  // The attributes refer to the buffer, not its store, so replacing the store needs no new
  // pointers.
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

}  // namespace sushi
