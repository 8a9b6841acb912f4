#pragma once

#include <QString>

namespace vd {

class InstallationSettings;
class OsShell;

// The maker's two web addresses shown in the status band. Captions and addresses are installation
// values (VenrokDorvanta.ini, [WebLinks] Caption1/Address1, Caption2/Address2).
class WebLinks {
public:
    struct Link {
        QString caption; // the address itself when no caption is set
        QString address;
        bool isEmpty() const { return address.isEmpty(); }
    };

    static constexpr int Count = 2;

    explicit WebLinks(const InstallationSettings& installation);

    Link link(int number) const; // 1 or 2

    // Asks the shell to open the address in the default browser; what comes of it is not examined.
    static void open(OsShell& shell, const QString& address);

private:
    const InstallationSettings& m_installation;
};

} // namespace vd
