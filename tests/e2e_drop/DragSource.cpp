// A drag source for the end-to-end drop journey: a small window that, when
// pressed, drags the text/uri-list read from the file named as its argument
// at that moment (offering a copy or a move, as file managers do) and prints
// the action the target took (0 none, 1 copy, 2 move).
#include <QApplication>
#include <QDrag>
#include <QFile>
#include <QMimeData>
#include <QWidget>
#include <cstdio>

namespace {

class DragSource : public QWidget {
 public:
  explicit DragSource(QString listFile) : listFile_(std::move(listFile)) {}

 protected:
  void mousePressEvent(QMouseEvent*) override {
    QFile list(listFile_);
    if (!list.open(QIODevice::ReadOnly)) return;
    auto* drag = new QDrag(this);
    auto* data = new QMimeData;
    data->setData(QStringLiteral("text/uri-list"), list.readAll().trimmed() + "\r\n");
    drag->setMimeData(data);
    const Qt::DropAction action = drag->exec(Qt::CopyAction | Qt::MoveAction);
    std::printf("%d\n", int(action));
    std::fflush(stdout);
  }

 private:
  QString listFile_;
};

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  if (argc != 2) return 2;
  DragSource source(QString::fromLocal8Bit(argv[1]));
  source.setWindowTitle(QStringLiteral("drag source"));
  source.setGeometry(0, 0, 100, 100);
  source.show();
  return app.exec();
}
