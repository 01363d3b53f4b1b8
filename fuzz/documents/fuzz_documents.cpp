// Feeds arbitrary bytes to the model as a results document: whatever a server
// or the network sends must neither crash the display nor reach undefined
// behaviour.
#include "model/listmodel.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QSettings>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <memory>

namespace {

void discardMessages(QtMsgType, const QMessageLogContext &, const QString &) {}

ListModel &model()
{
    static int argc = 1;
    static char name[] = "fuzz_documents";
    static char *argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    static QTemporaryDir settingsDir;
    static ListModel *instance = [] {
        qInstallMessageHandler(discardMessages);
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsDir.path());
        // A store of its own, held for the whole run as the model is.
        static const std::shared_ptr<SettingsStore> store = std::make_shared<SettingsStore>();
        return new ListModel(nullptr, Clock::machine(), store);
    }();
    return *instance;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes =
        QByteArray::fromRawData(reinterpret_cast<const char *>(data), static_cast<int>(size));
    ListModel &listModel = model();
    listModel.processJsonDocument(QJsonDocument::fromJson(bytes));
    // Read every row back as the scene would.
    const int rows = listModel.rowCount();
    for (int row = 0; row < rows; ++row) {
        for (int role = Qt::UserRole; role <= Qt::UserRole + 25; ++role)
            listModel.data(listModel.index(row), role);
    }
    listModel.setCurrentRowIndex(rows / 2);
    return 0;
}
