// What DOSBox's emulated modem would dial for an entry of today's lists.  It
// dials "host" or "host:port" (a host name or an IPv4 address) and nothing
// else; whatever a list wrote that it cannot take as such is either read in
// the one way it can mean (with a note), or the entry cannot be dialled.
#include "formats/lists/listutil.h"
#include "model/wideconvert.h"
#include "pipeline/pipeline.h"

namespace dialmorph {

namespace {

// 1-65535 in decimal, as a list writes a port.
bool PortNumber(std::string_view s, uint32_t& port) {
    if (s.empty() || s.size() > 5) return false;
    uint32_t v = 0;
    for (char c : s) {
        if (c < '0' || c > '9') return false;
        v = v * 10 + static_cast<uint32_t>(c - '0');
    }
    if (v == 0 || v > 65535) return false;
    port = v;
    return true;
}

}  // namespace

DosDial DialForDos(const WideEntry& w) {
    DosDial d;
    d.connection = w.connection;
    if (w.connection == "modem") {
        d.dialable = true;
        d.text = w.address;
        return d;
    }
    // A view: most addresses pass unchanged, and a big list has many.
    std::string_view address = w.address;
    std::string url;
    uint32_t port = w.port;
    auto note = [&d](const std::string& text) { d.notes.push_back(text); };

    // A URL: its scheme is the connection, its path means nothing to a modem.
    if (size_t scheme = address.find("://"); scheme != std::string_view::npos) {
        std::string name = lists::Lower(address.substr(0, scheme));
        std::string_view rest = address.substr(scheme + 3);
        url.assign(rest.substr(0, rest.find('/')));
        note("address '" + std::string(address) + "' read as " + name + " to " + url);
        d.connection = name;
        address = url;
    }
    // "host:" with the port in a field of its own.
    if (!address.empty() && address.back() == ':' && address.find(':') == address.size() - 1) {
        note("address '" + std::string(address) + "': the colon after the host is dropped");
        address.remove_suffix(1);
    }
    const size_t colon = address.find(':');
    if (address.empty()) {
        d.why = "it has no address";
    } else if (address.find_first_of(" \t\r\n\v\f") != std::string_view::npos) {
        d.why = "its address '" + std::string(address) + "' holds a blank";
    } else if (address.front() == '[' ||
               (colon != std::string_view::npos && address.find(':', colon + 1) != std::string_view::npos)) {
        d.why = "'" + std::string(address) + "' is an IPv6 address; DOSBox's modem dials host names and IPv4 addresses";
    } else if (colon != std::string_view::npos) {
        uint32_t own = 0;
        std::string_view host = address.substr(0, colon);
        if (!PortNumber(address.substr(colon + 1), own) || host.empty()) {
            d.why = "its address '" + std::string(address) + "' is no host:port";
        } else if (port == 0 || port == UsualPort(d.connection) || port == own) {
            if (port != own)
                note("address '" + std::string(address) + "': its own port " + std::to_string(own) + " is used");
            address = host;
            port = own;
        } else {
            d.why = "its address '" + std::string(address) + "' names port " + std::to_string(own) +
                    " and the entry port " + std::to_string(port);
        }
    }
    d.host = address;
    d.port = port;
    d.dialable = d.why.empty();
    // 23 is what the emulated modem dials when no port is given: leaving it
    // out lets more addresses fit the phone field.
    if (d.dialable) {
        d.text = d.host;
        if (port && port != 23) d.text += ":" + std::to_string(port);
    }
    return d;
}

}  // namespace dialmorph
