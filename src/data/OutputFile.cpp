#include "data/OutputFile.h"
#include "data/Exceptions.h"
#include <QFile>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace OutputFile {

void Prepare(const QString &path)
{
    const QByteArray name = QFile::encodeName(path);
    const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0)
        throw EZoError(QStringLiteral("无法写入文件 %1: %2").arg(path, QString::fromLocal8Bit(std::strerror(errno))));
    ::close(fd);
}

} // namespace OutputFile
