/*
 * Answers each request with a file found directly in one folder, or with 404.
 */
#pragma once
// Serves the sample cross-promotion folder on a loopback port, with "@BASE@" in its catalogues
// replaced by the server's own address.

#include "LoopbackHttpServer.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace testsupport {

class MoreSampleServer {
public:
    explicit MoreSampleServer(std::filesystem::path folder)
        : m_folder(std::move(folder)), m_server([this](const HttpExchange& e) { return serve(e); }) {}
    std::string url(const std::string& path) const { return m_server.url(path); }

private:
    HttpReply serve(const HttpExchange& e) {
        const std::string name = e.path.substr(1);
        // "/list.json" asks for "list.json", while "/" leaves an empty name. A further slash or a
        // leading dot gets 404, which keeps lookups to the folder's own entries.
        if (name.empty() || name.find('/') != std::string::npos || name[0] == '.') return HttpReply::withStatus(404);
        std::ifstream in(m_folder / name, std::ios::binary);
        if (!in) return HttpReply::withStatus(404);
        std::string body((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const std::string base = m_server.url("");
        // The search resumes at the inserted address, which holds no "@BASE@", so the loop ends.
        for (size_t at = body.find("@BASE@"); at != std::string::npos; at = body.find("@BASE@", at))
            body.replace(at, 6, base);
        return HttpReply::text(body);
    }

    // Declared before the server, whose threads read it: it is built first and destroyed after
    // they are joined.
    std::filesystem::path m_folder;
    LoopbackHttpServer m_server;
};

}  // namespace testsupport
