#pragma once

#include <optional>

// Libraries that only some features use, opened the first time one of them is asked for rather
// than when the program starts: the program does not name them, so they and what they pull in are
// not mapped at every start. A system library with a C interface gets a small file here
// (LibCrypto, LibHeif, LibZip, LibXml2) with a table of the functions the program calls; types and
// constants still come from the library's own headers. Libraries with a C++ interface (QtPdf,
// qpdf) are called from a module of the program's own, built beside it, whose entries hand out
// tables of its functions (core/pdf/PdfModule.h).
namespace SharedLibrary {

// Finds the table's functions by name in one opened library.
class Resolver
{
public:
    explicit Resolver(void *library)
        : m_library(library)
    { }

    template<typename Function> void operator()(Function &function, const char *name)
    {
        function = reinterpret_cast<Function>(symbol(name));
    }

    bool isComplete() const { return m_missing == nullptr; }
    const char *missing() const { return m_missing; }

private:
    void *symbol(const char *name);

    void *m_library;
    const char *m_missing = nullptr;
};

// Opens fileName (a name with its major version, found the way the dynamic linker finds the
// program's own libraries) and fills a Table through bind(resolver, table). Nothing, with a
// warning logged once under tag, when the library or one of the functions is missing. The library
// stays loaded.
void *open(const char *fileName, const char *tag);
// Opens one of the program's own modules: fileName beside the running program, or in the folder
// above it (where the tests and benches find the build's modules).
void *openModule(const char *fileName, const char *tag);
// The table a module's entry (a function with C linkage and no arguments) returns; null with a
// warning when there is no such entry.
const void *entry(void *module, const char *entryName, const char *tag);
void close(void *library);
void warnMissing(const char *fileName, const char *function, const char *tag);

template<typename Table, typename Bind>
std::optional<Table> load(const char *fileName, const char *tag, Bind &&bind)
{
    void *library = open(fileName, tag);
    if (!library)
        return std::nullopt;
    Resolver resolver(library);
    Table table {};
    bind(resolver, table);
    if (!resolver.isComplete()) {
        warnMissing(fileName, resolver.missing(), tag);
        close(library);
        return std::nullopt;
    }
    return table;
}

} // namespace SharedLibrary
