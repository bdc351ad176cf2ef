#pragma once
// Shared libraries that only some runs need, opened with the dynamic loader the first time a
// feature asks for them instead of at every process start. A table of a library's functions
// (the `Table` of `openOnce`) is a struct of function pointers with the library's file name
// (`kFileName`) and a `bind(RuntimeLibrary&, std::string& error)` that looks each one up.
//
// An opened library stays loaded until the process ends: threads it started and static
// destructors may still call into it at exit, and the kernel unmaps it then anyway.

#include <new>
#include <optional>
#include <string>
#include <type_traits>

namespace engine {

class RuntimeLibrary {
public:
    // Opens the library by file name (the loader's usual search applies); false with a message
    // naming it and the loader's reason when it cannot be opened.
    bool open(const char* fileName, std::string& error);

    // Looks the function `name` up into `slot`; false with a message naming the library and the
    // function when it is missing.
    template <typename Function>
    bool bind(Function& slot, const char* name, std::string& error) const {
        static_assert(std::is_pointer_v<Function> && std::is_function_v<std::remove_pointer_t<Function>>);
        void* found = address(name, error);
        // POSIX guarantees that a function's address found by dlsym converts back to it.
        slot = reinterpret_cast<Function>(found);
        return found != nullptr;
    }

private:
    void* address(const char* name, std::string& error) const;

    void* m_handle = nullptr;
    const char* m_fileName = "";
};

// The process's table of `Table`'s library: opened and bound by the first call from any thread,
// later calls return the same table at the cost of one atomic check. Null with the reason in
// `error` when the library cannot be opened or lacks a function; that answer is kept too, so a
// missing library is looked for once.
template <typename Table>
const Table* openOnce(std::string& error) {
    static_assert(std::is_trivially_destructible_v<Table>, "a table is still read by threads that outlive statics");
    struct Loaded {
        std::optional<Table> table;
        std::string error;
    };
    // Never destroyed: threads and destructors that run after this function's statics are gone
    // (the library's own network or audio thread at exit) may still read the table.
    static Loaded* const loaded = [] {
        static std::aligned_storage_t<sizeof(Loaded), alignof(Loaded)> storage;
        auto* made = ::new (&storage) Loaded;
        RuntimeLibrary library;
        Table table{};
        if (library.open(Table::kFileName, made->error) && table.bind(library, made->error)) made->table = table;
        return made;
    }();
    if (!loaded->table) {
        error = loaded->error;
        return nullptr;
    }
    return &*loaded->table;
}

}  // namespace engine
