#include "view/historico/TViewHistorico.h"

#include "core/QuenloraFormat.h"
#include "model/connection/TModelConnectionQueryRDW.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

TViewHistorico::TViewHistorico(const QString &ATitulo, const QList<THistoricoVersao> &AVersoes, QWidget *AParent)
    : QDialog(AParent)
{
    setObjectName(u"TViewHistorico"_s);
    setWindowTitle(u"Histórico - "_s + ATitulo);
    resize(820, 480);
    auto *layout = new QVBoxLayout(this);
    auto *aviso = new QLabel(AVersoes.isEmpty() ? u"Nenhuma versão registrada para este registro."_s
                                                : u"Versões do registro, da mais recente para a mais antiga."_s,
                             this);
    layout->addWidget(aviso);

    Versoes = new QTreeWidget(this);
    Versoes->setObjectName(u"Versoes"_s);
    Versoes->setHeaderLabels({u"Quando"_s, u"Quem"_s, u"Alteração"_s, u"De"_s, u"Para"_s});
    Versoes->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Versoes->setSelectionMode(QAbstractItemView::SingleSelection);
    Versoes->setAlternatingRowColors(true);
    for (const THistoricoVersao &v : AVersoes) {
        auto *item = new QTreeWidgetItem(Versoes);
        item->setText(0, TQuenloraFormat::ToShortDate(v.Quando.date()) + u' '
                             + v.Quando.time().toString(u"HH:mm:ss"_s));
        item->setText(1, v.Quem.isEmpty() ? u"(não registrado)"_s : v.Quem);
        item->setText(2, v.AcaoTexto());
        for (const THistoricoCampo &c : v.Campos) {
            auto *campo = new QTreeWidgetItem(item);
            campo->setText(2, c.Campo);
            campo->setText(3, c.De);
            campo->setText(4, c.Para);
        }
    }
    Versoes->expandAll();
    Versoes->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    layout->addWidget(Versoes, 1);

    auto *botoes = new QDialogButtonBox(QDialogButtonBox::Close, this);
    botoes->button(QDialogButtonBox::Close)->setText(u"Fechar"_s);
    connect(botoes, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(botoes);
}

void TViewHistorico::Mostrar(const QString &ATitulo, const QString &ATabela, qint64 ACodigo,
                             const QHash<QString, QString> &ALegendas, QWidget *AParent)
{
    auto query = TModelConnectionQueryRDW::New();
    const auto versoes = THistorico::Ler(*query, ATabela, ACodigo, ALegendas);
    TViewHistorico janela(ATitulo, versoes, AParent);
    janela.exec();
}
