#include "bkWinsock.h"

#include "AppServices.h"

#include <arpa/inet.h>
#include <cerrno>
#include <netdb.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>

bkWinsock::bkWinsock(QObject* parent) : bkSession(parent)
{
    m_name = QStringLiteral("bkWinsock");
}

std::string bkWinsock::GetLocalHostName() const
{
    char name[251] = {};
    if (gethostname(name, sizeof name - 1) != 0) {
        showError(errno);
        return {};
    }
    return std::string(name, strnlen(name, sizeof name));
}

std::string bkWinsock::GetHostIP(std::string_view hostName) const
{
    const std::string name(hostName);
    if (name.empty()) return {};
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (getaddrinfo(name.c_str(), nullptr, &hints, &found) != 0 || !found) return {};
    std::string text;
    for (addrinfo* a = found; a; a = a->ai_next) {
        if (a->ai_family != AF_INET || !a->ai_addr) continue;
        const auto* in = reinterpret_cast<const sockaddr_in*>(a->ai_addr);
        char buffer[INET_ADDRSTRLEN] = {};
        if (inet_ntop(AF_INET, &in->sin_addr, buffer, sizeof buffer)) text = buffer;
        break;
    }
    freeaddrinfo(found);
    return text;
}

void bkWinsock::showError(int code) const
{
    auto& app = bk::AppServices::current();
    app.messageBox(QStringLiteral("Windows Sockets Error code: %1").arg(code), app.cAppCaption(), 16);
}
