#include "tree/node.hpp"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <new>

namespace voziv {

UsageTree usageTree;

namespace {

// Nodes are never given back one by one: one allocation per node as far
// as the tree is concerned, but no malloc per node. Each chunk begins with
// a link to the chunk before it, so that an arena's release finds them all.
struct Chunk {
    Chunk* previous;
};

constexpr std::size_t chunkSize = std::size_t{1} << 20;
constexpr std::size_t alignment = alignof(Node);

NodeArena processArena;
NodeArena* arena = &processArena;

char* newChunk(std::size_t size) {
    auto* chunk = static_cast<Chunk*>(::operator new(sizeof(Chunk) + size));
    chunk->previous = static_cast<Chunk*>(arena->last);
    arena->last = chunk;
    return reinterpret_cast<char*>(chunk + 1);
}

char* allocate(std::size_t size) {
    size = (size + alignment - 1) & ~(alignment - 1);
    // A node with a very long name gets a chunk of its own, so that the
    // rest of the current chunk is not wasted.
    if (size > chunkSize / 4) return newChunk(size);
    if (size > arena->left) {
        arena->next = newChunk(chunkSize);
        arena->left = chunkSize;
    }
    char* memory = arena->next;
    arena->next += size;
    arena->left -= size;
    return memory;
}

}  // namespace

static_assert(sizeof(Chunk) % alignof(Node) == 0);
static_assert(alignof(Node) % 8 == 0 && sizeof(Node) % 8 == 0);  // names start and end in words

Node* newNode(std::string_view name) {
    char* memory = allocate(sizeof(Node) + name.size() + 1);
    Node* node = new (memory) Node{nullptr, nullptr, 0, 0, 0, unnamedSize};
    char* text = memory + sizeof(Node);
    // The word that holds the NUL lies within the allocation, which is
    // rounded up to whole words: zeroed, it lets the name be read in words.
    std::memset(text + 8 * (name.size() / 8), 0, 8);
    std::memcpy(text, name.data(), name.size());
    text[name.size()] = '\0';
    return node;
}

NodeArena* useArena(NodeArena* chosen) {
    NodeArena* before = arena == &processArena ? nullptr : arena;
    arena = chosen == nullptr ? &processArena : chosen;
    return before;
}

void releaseArena(NodeArena& released) {
    auto* chunk = static_cast<Chunk*>(released.last);
    while (chunk != nullptr) {
        Chunk* previous = chunk->previous;
        ::operator delete(chunk);
        chunk = previous;
    }
    released = NodeArena{};
}

void releaseNodes() {
    releaseArena(processArena);
    usageTree = UsageTree{};
}

}  // namespace voziv
