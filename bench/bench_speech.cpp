// The real speech engine's requests, timed where they must never hold the program: a speech
// server that takes the connection and never answers. Each request the program makes while it
// runs (voice, speed, stop, say) is handed to the engine's own thread; the goal is well under a
// millisecond each, whatever the server does.
#include "BenchMain.h"
#include "speech/QtSpeechEngine.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>

namespace {

// A listening socket nobody answers on, named in SPEECHD_ADDRESS while it lives.
struct SilentServer {
    QTemporaryDir dir;
    int fd = -1;
    SilentServer()
    {
        const QByteArray path = QFile::encodeName(dir.filePath(QStringLiteral("muto.sock")));
        fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        if (fd < 0 || size_t(path.size()) >= sizeof(address.sun_path))
            return;
        std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
        if (::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof(address)) == 0 && ::listen(fd, 4) == 0)
            qputenv("SPEECHD_ADDRESS", "unix_socket:" + path);
    }
    ~SilentServer()
    {
        qunsetenv("SPEECHD_ADDRESS");
        if (fd >= 0)
            ::close(fd);
    }
};

void BM_RequestsToASilentServer(benchmark::State &state)
{
    SilentServer server;
    QtSpeechEngine engine;
    for (auto _ : state) {
        engine.setVoice(1);
        engine.setSpeed(135);
        engine.stop();
        engine.say(QStringLiteral(" Rosso"));
    }
    state.SetLabel("setVoice + setSpeed + stop + say");
}
BENCHMARK(BM_RequestsToASilentServer)->Unit(benchmark::kMicrosecond)->Iterations(200);

} // namespace

int main(int argc, char **argv) { return runBenchmarks<QCoreApplication>(argc, argv); }
