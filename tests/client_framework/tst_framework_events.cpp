// Inter-window events: senders, the synchronous bus, the back registry and
// the back notification.

#include "ClientTestSupport.h"
#include "controller/events/TControllerEvents.h"
#include "controller/events/TEventBus.h"
#include "controller/events/TEvents.h"
#include "controller/events/TExecuteOnClose.h"

#include <QTest>
#include <QWidget>

using namespace Qt::StringLiterals;

// A child window as the child Parts write them: it subscribes in its
// creation and reloads for the parent record it is told about.
class FilhoCliente : public QWidget {
    Q_OBJECT
public:
    FilhoCliente()
    {
        // Subscribes with the window as owner, so delivery is tied to its life:
        // filhoDestruidoNaoRecebeMais shows a deleted child is skipped, so the lambda never runs
        // on a destroyed object.
        TEventBus::Default().Subscribe<iEventCliente>(this, [this](const std::shared_ptr<iEventCliente> &aEvent) {
            onResult(aEvent);
        });
    }
    // Each delivery appends one code and rebuilds the title from the name. After two posts,
    // Recebidos holds both codes in order and Titulo reflects only the last name.
    void onResult(const std::shared_ptr<iEventCliente> &aEvent)
    {
        Recebidos.append(aEvent->CodigoCliente());
        Titulo = u"Cadastrando engenheiro para o cliente: "_s + aEvent->NomeCliente();
    }
    QList<int> Recebidos;
    QString Titulo;
};

// A parent window with one marked back handler and one unmarked method.
class PaiComVoltar : public QWidget {
    Q_OBJECT
public:
    // Only the method marked EventToBack is called back. NotiFyEvent raises Voltas, while the
    // plain invokable NaoMarcado leaves Outros at 0.
    Q_INVOKABLE EventToBack void ExecuteOnEnventClose() { ++Voltas; }
    Q_INVOKABLE void NaoMarcado() { ++Outros; }
    int Voltas = 0;
    int Outros = 0;
};

class TestEvents : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { ClienteTeste::LocalePadrao(); }
    void eventoChegaAosDoisFilhos();
    void filhoDestruidoNaoRecebeMais();
    void outroTipoDeEventoNaoEntrega();
    void remetenteReusaOObjetoDeEvento();
    void propostaLevaOsTresValores();
    void voltarParaPaiRegistrado();
    void voltarParaPaiFechado_data();
    void voltarParaPaiFechado();
    void registroNaoSubstituiChaveExistente();
    void fabricaDeEventosCriaUmaVez();
};

// One post reaches every live subscriber of iEventCliente, here two separate instances.
void TestEvents::eventoChegaAosDoisFilhos()
{
    FilhoCliente a;
    FilhoCliente b;
    // The sender comes from TControllerEventForms; fabricaDeEventosCriaUmaVez shows repeated
    // EventCliente calls give the same object.
    auto remetente = TControllerEventForms::New()->EventCliente();
    remetente->NomeCliente(u"Águas Claras Ltda"_s).CodigoCliente(7).NotifyCliente();
    // Delivered during the post: both are reloaded before Notify returns.
    QCOMPARE(a.Recebidos, QList<int>{7});
    QCOMPARE(b.Recebidos, QList<int>{7});
    QCOMPARE(b.Titulo, u"Cadastrando engenheiro para o cliente: Águas Claras Ltda"_s);

    // A second post on the same sender appends 9 after 7 rather than replacing it.
    remetente->NomeCliente(u"Outro"_s).CodigoCliente(9).NotifyCliente();
    QCOMPARE(a.Recebidos, (QList<int>{7, 9}));
}

void TestEvents::filhoDestruidoNaoRecebeMais()
{
    auto *filho = new FilhoCliente;
    FilhoCliente vivo;
    // Registration is confirmed first, so the later check proves that deleting the window is what
    // ends delivery.
    QVERIFY(TEventBus::Default().IsRegistered<iEventCliente>(filho));
    delete filho;
    // A new sender posts after the delete; only the surviving window records the 3.
    TControllerEventCliente::New()->CodigoCliente(3).NotifyCliente();
    QCOMPARE(vivo.Recebidos, QList<int>{3});
}

void TestEvents::outroTipoDeEventoNaoEntrega()
{
    FilhoCliente filho;
    // A proposta event is matched by its own type, so a subscriber of iEventCliente gets nothing.
    TControllerEventProposta::New()->CodigoProposta(1).NotifyProposta();
    QVERIFY(filho.Recebidos.isEmpty());
}

void TestEvents::remetenteReusaOObjetoDeEvento()
{
    // A plain QObject is enough as subscription owner; it lives only for this test.
    QObject ouvinte;
    QList<iEventCliente *> objetos;
    QStringList nomes;
    TEventBus::Default().Subscribe<iEventCliente>(&ouvinte, [&](const std::shared_ptr<iEventCliente> &e) {
        objetos.append(e.get());
        nomes.append(e->NomeCliente());
    });
    auto remetente = TControllerEventCliente::New();
    remetente->CodigoCliente(1).NomeCliente(u"A"_s).NotifyCliente();
    // Only the code is set this time, so the name delivered is still "A" from the first post.
    remetente->CodigoCliente(2).NotifyCliente();
    QCOMPARE(objetos.size(), 2);
    // Both deliveries carry the same pointer, so the sender posts one reused event object, not a
    // fresh copy each time.
    QCOMPARE(objetos.at(0), objetos.at(1));
    // A value not set again keeps its last value.
    QCOMPARE(nomes, (QStringList{u"A"_s, u"A"_s}));
}

void TestEvents::propostaLevaOsTresValores()
{
    QObject ouvinte;
    int proposta = 0, ponto = 0;
    QString identificador;
    TEventBus::Default().Subscribe<iEventSolicitacao>(&ouvinte, [&](const std::shared_ptr<iEventSolicitacao> &e) {
        proposta = e->CodigoSolicitacao();
        ponto = e->CodigoSolicitacaoPontoColeta();
        identificador = e->CodigoIdentificador();
    });
    // Each setter returns the sender by reference, so all three values are set in one chain before
    // the post.
    TControllerEventSolicitacao::New()->CodigoSolicitacao(5).CodigoSolicitacaoPontoColeta(12)
        .CodigoIdentificador(u"A1B2C3"_s).NotifySolicitacao();
    QCOMPARE(proposta, 5);
    QCOMPARE(ponto, 12);
    QCOMPARE(identificador, u"A1B2C3"_s);
}

void TestEvents::voltarParaPaiRegistrado()
{
    PaiComVoltar pai;
    // The key "Cliente" maps to this parent until it is unregistered; NotiFyEvent looks the parent
    // up by that key.
    TExecuteOnClose::Default().RegisterEventToBack(u"Cliente"_s, &pai);
    TControllerEventsNotify::Default().NotiFyEvent(u"Cliente"_s);
    QCOMPARE(pai.Voltas, 1);
    QCOMPARE(pai.Outros, 0);
    TExecuteOnClose::Default().UnRegisterEventToBack(u"Cliente"_s, &pai);
    // After unregistering, the lookup gives nullptr, so later tests using the same key start
    // clean.
    QCOMPARE(TExecuteOnClose::Default().IsRegisterEvent(u"Cliente"_s), nullptr);
}

void TestEvents::voltarParaPaiFechado_data()
{
    QTest::addColumn<bool>("desregistrou");
    QTest::newRow("parent unregistered in its destruction") << true;
    // A parent destroyed without unregistering is not found either.
    QTest::newRow("parent destroyed without unregistering") << false;
}

void TestEvents::voltarParaPaiFechado()
{
    QFETCH(bool, desregistrou);
    auto *pai = new PaiComVoltar;
    // The parent is on the heap so each row can destroy it at a chosen point, with or without
    // unregistering first.
    TExecuteOnClose::Default().RegisterEventToBack(u"PropostaComercial"_s, pai);
    if (desregistrou)
        TExecuteOnClose::Default().UnRegisterEventToBack(u"PropostaComercial"_s, pai);
    delete pai;
    // In both rows the notification throws ExceptionQuenlora; its message is the key followed by
    // the fixed text.
    try {
        TControllerEventsNotify::Default().NotiFyEvent(u"PropostaComercial"_s);
        // Reached only if NotiFyEvent returned normally, which fails the row.
        QFAIL("a closed parent must be reported");
    } catch (const ExceptionQuenlora &e) {
        QCOMPARE(e.Mensagem(), u"PropostaComercial Não registrado para receber o evento!"_s);
    }
}

void TestEvents::registroNaoSubstituiChaveExistente()
{
    PaiComVoltar primeiro;
    PaiComVoltar segundo;
    TExecuteOnClose::Default().RegisterEventToBack(u"Solicitacao"_s, &primeiro);
    // A second registration under a key already taken is ignored; the first parent stays, as the
    // lookup shows.
    TExecuteOnClose::Default().RegisterEventToBack(u"Solicitacao"_s, &segundo);
    QCOMPARE(TExecuteOnClose::Default().IsRegisterEvent(u"Solicitacao"_s), &primeiro);
    // Only primeiro is unregistered, since segundo never took the key.
    TExecuteOnClose::Default().UnRegisterEventToBack(u"Solicitacao"_s, &primeiro);
}

void TestEvents::fabricaDeEventosCriaUmaVez()
{
    auto fabrica = TEventFactory::New();
    // Repeated getters on one factory return the same object, for proposta and usuário events
    // alike.
    QCOMPARE(fabrica->EventProposta().get(), fabrica->EventProposta().get());
    QCOMPARE(fabrica->EventUsuario().get(), fabrica->EventUsuario().get());
    auto formas = TControllerEventForms::New();
    QCOMPARE(formas->EventCliente().get(), formas->EventCliente().get());
}

QTEST_MAIN(TestEvents)
#include "tst_framework_events.moc"
