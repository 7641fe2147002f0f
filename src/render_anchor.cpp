// Keeps the render library non-empty while the renderer is still being written.
namespace sushi {
int renderLibraryAnchor = 0;
}
