/*
 * Builds and runs the unsaved-changes question on a TDialogoTema: a warning icon beside two
 * labels, over three styled buttons. The answer lives in a local that the Salvar and Descartar
 * handlers set before accepting. Every other way out of exec() keeps the starting value Cancelar.
 */
#include "dialogs/TDialogoAlteracoes.h"

#include "dialogs/TDialogoTema.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace TDialogoAlteracoes {

TResposta Perguntar(QWidget *AParent, const QString &ANome)
{
    // Parented to AParent's top-level window, so it sits over that window even when AParent is a
    // child widget; it lives on the stack and is destroyed when Perguntar returns.
    TDialogoTema caixa(AParent ? AParent->window() : nullptr);
    caixa.setObjectName(u"dlgAlteracoes"_s);
    caixa.SetTitulo(u"Alterações não salvas"_s);
    caixa.setMinimumWidth(460);
    caixa.setMaximumWidth(640);

    // The window's name may hold anything a user typed: shown as typed.
    auto *texto = new QLabel(u"Existem alterações não salvas em "_s + ANome + u"."_s, &caixa);
    texto->setObjectName(u"lblTexto"_s);
    texto->setTextFormat(Qt::PlainText);
    texto->setWordWrap(true);
    texto->setStyleSheet(u"font-weight: bold;"_s);
    auto *pergunta = new QLabel(u"Deseja salvar as alterações antes de continuar?"_s, &caixa);
    pergunta->setObjectName(u"lblPergunta"_s);
    // The question is fixed text, so it keeps the label's default text format, unlike the name
    // line.
    pergunta->setWordWrap(true);
    auto *textos = new QVBoxLayout;
    textos->addWidget(texto);
    textos->addWidget(pergunta);
    textos->addStretch(1);
    auto *corpo = new QHBoxLayout;
    corpo->setSpacing(16);
    corpo->addWidget(caixa.Icone(TiAttention), 0, Qt::AlignTop);
    corpo->addLayout(textos, 1);
    caixa.Conteudo()->addLayout(corpo);

    // Botao places buttons after a stretch in creation order, so they line up at the right as
    // Cancelar, Descartar, Salvar.
    QPushButton *cancelar = caixa.Botao(u"Cancelar"_s, TDialogoTema::TEstilo::Normal, u"btnCancelar"_s);
    QPushButton *descartar = caixa.Botao(u"Descartar"_s, TDialogoTema::TEstilo::Perigo, u"btnDescartar"_s);
    QPushButton *salvar = caixa.Botao(u"Salvar"_s, TDialogoTema::TEstilo::Sucesso, u"btnSalvar"_s);
    // Enter saves, Escape and closing cancel.
    salvar->setDefault(true);
    TResposta resposta = Cancelar;
    // The lambdas capture resposta and caixa by reference; both outlive exec(), which returns
    // before Perguntar does.
    QObject::connect(salvar, &QPushButton::clicked, &caixa, [&] {
        resposta = Salvar;
        caixa.accept();
    });
    QObject::connect(descartar, &QPushButton::clicked, &caixa, [&] {
        resposta = Descartar;
        caixa.accept();
    });
    QObject::connect(cancelar, &QPushButton::clicked, &caixa, &QDialog::reject);
    caixa.CentreOn(AParent ? AParent->window() : nullptr);
    // Focus starts on Salvar, the same button that Enter triggers.
    salvar->setFocus();
    caixa.exec();
    return resposta;
}

} // namespace TDialogoAlteracoes
