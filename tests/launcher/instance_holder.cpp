// Holds a lock the way a running Velorin does, for test_single_instance:
//   instance_holder program BASE   runs as the program at BASE, answers later
//                                  starts and prints each hand-over's arguments
//   instance_holder drum           holds the drum machine's lock (its path
//                                  from the environment, as in the program)
// It prints "holding" once it holds the lock and runs until it is killed.

#include "drummachine/DrumStartup.h"
#include "launcher/SingleInstance.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const auto say = [](const QString &line) {
        std::printf("%s\n", line.toUtf8().constData());
        std::fflush(stdout);
    };
    if (args.size() == 3 && args[1] == QStringLiteral("program")) {
        auto *instance = new velorin::SingleInstance(args[2], &app);
        if (instance->start(QStringLiteral("/"), {}, 300) != velorin::SingleInstance::Outcome::Running)
            return 1;
        QObject::connect(instance, &velorin::SingleInstance::handedOver,
                         [&](const QString &, const QStringList &handed) { say(handed.join(u' ')); });
    } else if (args.size() == 2 && args[1] == QStringLiteral("drum")) {
        if (!velorin::holdInstanceLock())
            return 1;
    } else {
        return 2;
    }
    say(QStringLiteral("holding"));
    return app.exec();
}
