-- Demo laboratory: loaded once, into an empty database, right after
-- schema.sql. Dates are relative to the day of loading so that the lists
-- (which open on the last days or on the current month) and the home page
-- show data at once: installments fall due this week and are overdue, a
-- request is out collecting, proposals and a receipt fall in this month.
--
-- The administrator's password is not here: it is generated at first start
-- (quenlora-pooler --init-admin) and shown once.

SET NAMES utf8mb4;

-- What must land in the current month never goes before its first day
-- (nor after the moment of loading).
SET @inicio_mes = CAST(DATE_FORMAT(NOW(), '%Y-%m-01') AS DATETIME);

INSERT INTO cad_emitente (CODIGO, NOME_FANTASIA, RAZAO_SOCIAL, CNPJ, I_E, I_E_M, CEP, ENDERECO, Numero, Complemento, Bairro, CIDADE, UF, TELEFONE, CELULAR, EMIAL) VALUES
(1, 'Aqualab Análises Ambientais', 'Aqualab Laboratório de Análises Ambientais Ltda.', '12.345.678/0001-90', '123.456.789.110', '45.678-9', '80230-010', 'Rua Desembargador Westphalen', '1450', 'Sala 3', 'Rebouças', 'Curitiba', 'PR', '(41) 3333-4455', '(41) 99876-5432', 'contato@aqualab.com.br');

INSERT INTO configuracoes (CODIGO, EMPRESA, PROPOSTA_TELEFONE, PROPOSTA_EMAIL, PROPOSTA_CIDADE, SOLICITACAO_DECLARACAO, FO_047, FO_047_ASSINATURTA, FO_047_VALOR_PONTO, FO_047_VALOR_TOTAL, FO_047_VALOR_UNITARIO, FO_049_REV, FO_049_A_REV, FO_049_DECLARACAO_REV, FO_049_INCERTEZA_REV, FO_005_REV, FO_102A_REV, FO_102B_REV, FO_102C_REV, FO_102D_REV, ID_USUARIO, DATA_ALTERACAO) VALUES
(1, 'Aqualab Laboratório de Análises Ambientais Ltda.', '(41) 3333-4455', 'comercial@aqualab.com.br', 'Curitiba',
 'Declaramos que as amostras foram coletadas e preservadas conforme os procedimentos do laboratório e que os resultados referem-se somente às amostras ensaiadas.',
 'FO 047 Rev. 12', 'FO 047A Rev. 03', 'FO 047B Rev. 05', 'FO 047C Rev. 04', 'FO 047D Rev. 02', 'FO 049 Rev. 09', 'FO 049A Rev. 06', 'FO 049D Rev. 02', 'FO 049I Rev. 01', 'FO 005 Rev. 07', 'FO 102A Rev. 04', 'FO 102B Rev. 04', 'FO 102C Rev. 03', 'FO 102D Rev. 03', 1, NOW());

INSERT INTO verify (Codigo, LastUpdateFinanCRVencimento, LastUpdateFinanCPVencimento) VALUES
(1, CURRENT_DATE - INTERVAL 1 DAY, CURRENT_DATE - INTERVAL 1 DAY);

INSERT INTO cad_funcionarios (CODIGO, NOME, STATUS, DATA_CADASTRO, CEP, ENDERECO, NUMERO, COMPLEMENTO, BAIRRO, CIDADE, TELEFONE, CELULAR, ID_USUARIO, DATA_ALTERACAO) VALUES
(1, 'Mariana Costa Ribeiro', 1, '2021-03-01', '80240-210', 'Av. Sete de Setembro', '3165', 'Ap. 402', 'Batel', 'Curitiba', '(41) 3222-1010', '(41) 99911-2233', 1, NULL),
(2, 'João Pedro Almeida', 1, '2022-07-18', '81050-000', 'Rua João Bettega', '880', '', 'Portão', 'Curitiba', '', '(41) 99644-7788', 1, NULL),
(3, 'Luciana Ferreira Santos', 1, '2023-02-06', '83005-000', 'Rua XV de Novembro', '512', 'Casa 2', 'Centro', 'São José dos Pinhais', '(41) 3282-5566', '(41) 98812-3344', 1, NULL),
(4, 'Carlos Eduardo Nogueira', 0, '2019-05-20', '82510-000', 'Rua Prof. Nivaldo Braga', '150', '', 'Capão da Imbuia', 'Curitiba', '', '(41) 99100-4455', 1, NULL);

INSERT INTO cad_usuario (CODIGO, USUARIO, SENHA, NOME_COMPLETO, FUNCIONARIO, FUNCAO, STATUS, DATA_ALTERACAO) VALUES
(1, 'admin', NULL, 'Administrador', 1, 'Gerente da Qualidade', 1, NULL);

INSERT INTO cad_usuarios_permissoes (ID_USUARIO, ACESSO) VALUES
(1, 'Cadastro'), (1, 'Analise'), (1, 'Consideracao'), (1, 'Sub_Financeiro'),
(1, 'Sub_Bancos'), (1, 'Sub_CondicaoPagamento'), (1, 'Sub_FormaPagamento'),
(1, 'Sub_Contas'), (1, 'Matriz'), (1, 'Sub_Pessoas'), (1, 'Sub_Clientes'),
(1, 'Sub_Engenheiro'), (1, 'Sub_Fornecedores'), (1, 'Sub_Funcionario'),
(1, 'Parametro'), (1, 'Sub_Patrimonio'), (1, 'Resolucao'), (1, 'Movimentacao'),
(1, 'ExpedicaoSaida'), (1, 'Proposta'), (1, 'Solicitacao'), (1, 'Financeiro'),
(1, 'ContasPagar'), (1, 'ContasReceber'), (1, 'Faturamento'), (1, 'Transacoes'),
(1, 'TransferenciaConta'), (1, 'Configuracao'), (1, 'Emitente'), (1, 'Servidor'),
(1, 'Sub_Seguranca'), (1, 'Sub_Usuario'), (1, 'Gerais'), (1, 'PMSistemaLogoff'),
(1, 'PMSistemaFechar'), (1, 'acExpedicaoSaida'), (1, 'acPropostaComercial'),
(1, 'acSolicitacao'), (1, 'acContasPagar'), (1, 'acContasReceber'),
(1, 'acFaturamento'), (1, 'acEngenheiro'), (1, 'acCliente');

INSERT INTO cad_bancos (CODIGO, codCOMPE, banco, ID_USUARIO) VALUES
(1, '001', 'BANCO DO BRASIL S.A.', 1),
(2, '104', 'CAIXA ECONÔMICA FEDERAL', 1),
(3, '237', 'BANCO BRADESCO S.A.', 1),
(4, '341', 'ITAÚ UNIBANCO S.A.', 1),
(5, '756', 'BANCO COOPERATIVO SICOOB S.A.', 1);

INSERT INTO cad_contas (CODIGO, NOME_CONTA, TIPO_CONTA, CONTA_BANCARIA, BANCO, AGENCIA, NUMERO_CONTA, LIMITE, SALDO_INICIAL, SALDO_ATUAL, STATUS, ID_USUARIO) VALUES
(1, 'Caixa Interno', 'CAIXA', 0, NULL, '', '', 0.00, 500.00, 1350.00, 1, 1),
(2, 'Banco do Brasil - Movimento', 'CONTA CORRENTE', 1, 1, '3041-2', '45.210-7', 10000.00, 25000.00, 27480.00, 1, 1),
(3, 'Sicoob - Aplicação', 'POUPANÇA', 1, 5, '4340', '98.765-1', 0.00, 15000.00, 15000.00, 1, 1);

INSERT INTO cad_forma_pagamento (CODIGO, FORMA_PAGAMENTO, STATUS, ID_USUARIO) VALUES
(1, 'DINHEIRO', 1, 1),
(2, 'BOLETO BANCÁRIO', 1, 1),
(3, 'PIX', 1, 1),
(4, 'TRANSFERÊNCIA BANCÁRIA', 1, 1),
(5, 'CHEQUE', 0, 1);

INSERT INTO cad_condicao_pagamento (CODIGO, CONDICAO_PAGAMENTO, FORMA_PAGAMENTO, MAX_PARCELA, PERIODICIDADE, STATUS, ID_USUARIO) VALUES
(1, 'À VISTA', 1, 1, 'MENSAL', 1, 1),
(2, 'À VISTA - PIX', 3, 1, 'MENSAL', 1, 1),
(3, '3X MENSAL - BOLETO', 2, 3, 'MENSAL', 1, 1),
(4, '2X MENSAL - BOLETO', 2, 2, 'MENSAL', 1, 1);

INSERT INTO cad_clientes (CODIGO, COD_INTERNO, NOME_DO_CLIENTE, NOME_FANTASIA, RAZAO_SOCIAL, CNPJ, CPF, PESSOA, INSCRICAO_ESTADUAL, INSCRICAO_MUNICIPAL, ENDERECO, NUMERO, COMPLEMENTO, BAIRRO, CEP, CIDADE, UF, TELEFONE, CELULAR, FAX, EMAIL, CONTATO, ID_USUARIO) VALUES
(1, 'CLI001', 'Laticínios Vale Verde', 'Vale Verde', 'Laticínios Vale Verde Ltda.', '23.456.789/0001-01', '', 'JURÍDICA', '901.23456-78', '11.223-4', 'Rodovia PR-423', 'km 12', 'Galpão 2', 'Zona Rural', '83700-000', 'Araucária', 'PR', '(41) 3643-2211', '(41) 99722-1100', '', 'ambiental@valeverde.com.br', 'Renata Souza', 1),
(2, 'CLI002', 'Prefeitura Municipal de Campo Largo', 'Prefeitura de Campo Largo', 'Município de Campo Largo', '76.105.675/0001-67', '', 'JURÍDICA', 'ISENTO', '', 'Av. Padre Natal Pigato', '925', '', 'Vila Elizabeth', '83601-900', 'Campo Largo', 'PR', '(41) 3291-5000', '', '', 'meioambiente@campolargo.pr.gov.br', 'Eng. Paulo Martins', 1),
(3, 'CLI003', 'Metalúrgica Iguaçu', 'Metal Iguaçu', 'Metalúrgica Iguaçu S.A.', '34.567.890/0001-12', '', 'JURÍDICA', '902.34567-89', '22.334-5', 'Rua Cyro Correia Pereira', '2400', '', 'Cidade Industrial', '81460-050', 'Curitiba', 'PR', '(41) 3348-9000', '(41) 99133-2020', '(41) 3348-9001', 'qualidade@metaliguacu.com.br', 'Fernanda Lima', 1),
(4, 'CLI004', 'Sítio Boa Esperança', 'Sítio Boa Esperança', 'Antônio Carlos de Oliveira', '', '123.456.789-09', 'FÍSICA', '', '', 'Estrada do Mato Grosso', 's/n', '', 'Colônia Murici', '83020-000', 'São José dos Pinhais', 'PR', '', '(41) 99877-6655', '', 'antonio.oliveira@email.com.br', 'Antônio Carlos', 1);

INSERT INTO cad_engenheiro (CODIGO, NOME, TELEFONE, EMAIL, OBS, ID_USUARIO) VALUES
(1, 'Eng. Ricardo Tavares', '(41) 99812-3456', 'ricardo.tavares@engenharia.com.br', 'CREA-PR 123456/D', 1),
(2, 'Eng.ª Patrícia Gomes', '(41) 99745-1122', 'patricia.gomes@consultoria.com.br', 'CREA-PR 98765/D; responsável técnica por licenciamento', 1),
(3, 'Eng. Marcelo Pires', '(41) 98830-4411', 'marcelo.pires@campolargo.pr.gov.br', '', 1);

INSERT INTO cad_clientes_engenheiro (CODIGO, ID_CLIENTE, ID_ENGENHEIRO, NOME_ENGENHEIRO, ID_USUARIO) VALUES
(1, 1, 1, 'Eng. Ricardo Tavares', 1),
(2, 1, 2, 'Eng.ª Patrícia Gomes', 1),
(3, 2, 3, 'Eng. Marcelo Pires', 1),
(4, 3, 2, 'Eng.ª Patrícia Gomes', 1);

INSERT INTO cad_fornecedor (CODIGO, STATUS, COD_INTERNO, FORNECEDOR, NOME_FANTASIA, RAZAO_SOCIAL, CNPJ, INSCRICAO_ESTADUAL, INSCRICAO_MUNICIPAL, CEP, ENDERECO, NUMERO, COMPLEMENTO, BAIRRO, CIDADE, UF, TELEFONE, CELULAR, EMAIL, ID_USUARIO) VALUES
(1, 1, 'FOR001', 'Química Paraná Reagentes', 'QuimPar', 'Química Paraná Comércio de Reagentes Ltda.', '45.678.901/0001-23', '903.45678-90', '', '81200-000', 'Rua Eduardo Sprada', '3200', '', 'Campo Comprido', 'Curitiba', 'PR', '(41) 3373-4400', '', 'vendas@quimpar.com.br', 1),
(2, 1, 'FOR002', 'Vidraria Sul Equipamentos', 'Vidraria Sul', 'Vidraria Sul Equipamentos para Laboratório Eireli', '56.789.012/0001-34', '904.56789-01', '', '88010-000', 'Rua Felipe Schmidt', '155', 'Sala 801', 'Centro', 'Florianópolis', 'SC', '(48) 3224-7788', '', 'contato@vidrariasul.com.br', 1),
(3, 1, 'FOR003', 'Copel Distribuição', 'Copel', 'Copel Distribuição S.A.', '04.368.898/0001-06', '', '', '80420-170', 'Rua José Izidoro Biazetto', '158', '', 'Mossunguê', 'Curitiba', 'PR', '0800 51 00 116', '', '', 1);

INSERT INTO cad_matriz (CODIGO, DESCRICAO, ID_USUARIO) VALUES
(1, 'ÁGUA SUPERFICIAL', 1),
(2, 'ÁGUA SUBTERRÂNEA', 1),
(3, 'EFLUENTE INDUSTRIAL', 1),
(4, 'EFLUENTE SANITÁRIO', 1),
(5, 'SOLO', 1),
(6, 'ÁGUA PARA CONSUMO HUMANO', 1);

INSERT INTO cad_parametros (CODIGO, COD_INTERNO, PARAMETRO, METODOLOGIA, UNIDADE, CUSTO, ID_USUARIO) VALUES
(1, 'P001', 'pH', 'SMWW 4500-H+ B', '-', 25.00, 1),
(2, 'P002', 'Oxigênio Dissolvido', 'SMWW 4500-O G', 'mg/L O2', 35.00, 1),
(3, 'P003', 'DBO (5 dias, 20 °C)', 'SMWW 5210 B', 'mg/L O2', 85.00, 1),
(4, 'P004', 'DQO', 'SMWW 5220 D', 'mg/L O2', 70.00, 1),
(5, 'P005', 'Turbidez', 'SMWW 2130 B', 'UNT', 25.00, 1),
(6, 'P006', 'Coliformes Termotolerantes', 'SMWW 9222 D', 'UFC/100 mL', 60.00, 1),
(7, 'P007', 'Fósforo Total', 'SMWW 4500-P E', 'mg/L P', 55.00, 1),
(8, 'P008', 'Nitrogênio Amoniacal Total', 'SMWW 4500-NH3 F', 'mg/L N', 50.00, 1),
(9, 'P009', 'Sólidos Dissolvidos Totais', 'SMWW 2540 C', 'mg/L', 40.00, 1),
(10, 'P010', 'Óleos e Graxas', 'SMWW 5520 D', 'mg/L', 95.00, 1),
(11, 'P011', 'Chumbo Total', 'SMWW 3111 B', 'mg/L Pb', 75.00, 1),
(12, 'P012', 'Temperatura', 'SMWW 2550 B', '°C', 10.00, 1);

INSERT INTO cad_portaria (CODIGO, DESCRICAO, DATA_CADASTRO, ID_USUARIO) VALUES
(1, 'CONAMA 357/2005 - Água Doce Classe 2', '2024-02-10 09:00:00', 1),
(2, 'CONAMA 430/2011 - Lançamento de Efluentes', '2024-02-10 09:30:00', 1);

INSERT INTO cad_portaria_param (COD_PORTARIA, COD_PARAM, PARAMETRO, UNIDADE, METODOLOGIA, ID_USUARIO) VALUES
(1, 1, 'pH', '-', 'SMWW 4500-H+ B', 1),
(1, 2, 'Oxigênio Dissolvido', 'mg/L O2', 'SMWW 4500-O G', 1),
(1, 3, 'DBO (5 dias, 20 °C)', 'mg/L O2', 'SMWW 5210 B', 1),
(1, 5, 'Turbidez', 'UNT', 'SMWW 2130 B', 1),
(1, 6, 'Coliformes Termotolerantes', 'UFC/100 mL', 'SMWW 9222 D', 1),
(1, 7, 'Fósforo Total', 'mg/L P', 'SMWW 4500-P E', 1),
(1, 8, 'Nitrogênio Amoniacal Total', 'mg/L N', 'SMWW 4500-NH3 F', 1),
(1, 9, 'Sólidos Dissolvidos Totais', 'mg/L', 'SMWW 2540 C', 1),
(2, 1, 'pH', '-', 'SMWW 4500-H+ B', 1),
(2, 3, 'DBO (5 dias, 20 °C)', 'mg/L O2', 'SMWW 5210 B', 1),
(2, 10, 'Óleos e Graxas', 'mg/L', 'SMWW 5520 D', 1),
(2, 11, 'Chumbo Total', 'mg/L Pb', 'SMWW 3111 B', 1),
(2, 12, 'Temperatura', '°C', 'SMWW 2550 B', 1);

INSERT INTO cad_consideracoes (CODIGO, COD_INTERNO, CONSIDERACAO, ID_USUARIO) VALUES
(1, 'C01', 'Os valores apresentados têm validade de 30 (trinta) dias a partir da data desta proposta.', 1),
(2, 'C02', 'A coleta será realizada por técnico do laboratório, com agendamento prévio de no mínimo 48 horas.', 1),
(3, 'C03', 'Os relatórios de ensaio serão emitidos em até 15 dias úteis após o recebimento das amostras.', 1);

INSERT INTO cad_analise (CODIGO, COD_INTERNO, ANALISE_CRITICA, ID_USUARIO) VALUES
(1, 'A01', 'O laboratório possui capacidade técnica, equipamentos e métodos validados para atender à solicitação.', 1),
(2, 'A02', 'Parâmetros microbiológicos exigem entrega da amostra em até 24 horas após a coleta, sob refrigeração.', 1);

INSERT INTO cad_patrimonio (CODIGO, COD_INTERNO, SERIE, OBJETO, CATEGORIA, MODELO, DEPARTAMENTO, CONSERVACAO, RESPONSAVEL, NFE_COMPRA, DATA_COMPRA, CUSTO_ULTIMA_COMPRA, CUSTO_ATUAL, DATA_CADASTRO, EMUSO, STATUS, ID_USUARIO) VALUES
(1, 'PAT-001', 'HI98194-2201', 'Sonda multiparâmetro', 'Medição em campo', 'Hanna HI98194', 'Coleta', 'BOM', 2, '12345', '2022-04-12', 18500.00, 15000.00, '2022-04-15', 1, 1, 1),
(2, 'PAT-002', 'CX-TERM-07', 'Caixa térmica 48 L', 'Preservação', 'Coleman 48QT', 'Coleta', 'REGULAR', 2, '23456', '2021-09-03', 420.00, 300.00, '2021-09-05', 1, 1, 1),
(3, 'PAT-003', 'AMST-VD-15', 'Amostrador tipo Van Dorn', 'Amostragem', 'Alfakit AT-1500', 'Coleta', 'BOM', 3, '34567', '2023-01-20', 2650.00, 2400.00, '2023-01-25', 0, 1, 1),
(4, 'PAT-004', 'GPS-ETX-330', 'GPS portátil', 'Georreferenciamento', 'Garmin eTrex 30x', 'Coleta', 'BOM', 3, '45678', '2023-06-02', 1890.00, 1700.00, '2023-06-05', 0, 1, 1);

-- Proposals: one with two points and their parameters, one simpler.
INSERT INTO proposta_comercial (CODIGO, N_PROPOSTA, COD_CLIENTE, DATA, DIST_LABORATORIO, MOTIVO_SOLICITA, QTD_PONTO, OBS, VLOR_PROPOSTA, ID_USUARIO) VALUES
(1, '001/2025', 1, GREATEST(NOW() - INTERVAL 3 DAY, @inicio_mes), '35 km', 'Monitoramento semestral da licença de operação', 2, 'Coletas a montante e a jusante do lançamento.', 1075.00, 1),
(2, '002/2025', 2, GREATEST(NOW() - INTERVAL 1 DAY, @inicio_mes), '28 km', 'Avaliação da qualidade da água do Rio Itaqui', 1, '', 445.00, 1);

INSERT INTO proposta_ponto_coleta (CODIGO, COD_PROPOSTA_COMERCIAL, LOCAL_COLETA, COD_MATRIZ, COD_PORTARIA, COD_IDENTIFICADOR, ADD_PARAMETRO, ID_FRASCO, VLR_UNITARIO, VLR_TOTAL, ID_USUARIO) VALUES
(1, 1, 'Rio Barigui - Montante', 1, 1, 'A7K2Q9', 'S', 'F01', 445.00, 445.00, 1),
(2, 1, 'Saída da ETE', 3, 2, 'B3M8Z1', 'S', 'F02', 630.00, 630.00, 1),
(3, 2, 'Rio Itaqui - Ponte da PR-090', 1, 1, 'C9X4T6', 'S', 'F01', 445.00, 445.00, 1);

INSERT INTO proposta_parametro (COD_PROPOSTA_COMERCIAL, COD_PROPOSTA_PONTO_COLETA, COD_PARAMETRO, COD_IDENTIFICADOR, ID_USUARIO) VALUES
(1, 1, 1, 'A7K2Q9', 1), (1, 1, 2, 'A7K2Q9', 1), (1, 1, 3, 'A7K2Q9', 1), (1, 1, 5, 'A7K2Q9', 1),
(1, 1, 6, 'A7K2Q9', 1), (1, 1, 7, 'A7K2Q9', 1), (1, 1, 8, 'A7K2Q9', 1), (1, 1, 9, 'A7K2Q9', 1),
(1, 2, 1, 'B3M8Z1', 1), (1, 2, 3, 'B3M8Z1', 1), (1, 2, 4, 'B3M8Z1', 1), (1, 2, 10, 'B3M8Z1', 1),
(1, 2, 11, 'B3M8Z1', 1), (1, 2, 12, 'B3M8Z1', 1),
(2, 3, 1, 'C9X4T6', 1), (2, 3, 2, 'C9X4T6', 1), (2, 3, 3, 'C9X4T6', 1), (2, 3, 5, 'C9X4T6', 1),
(2, 3, 6, 'C9X4T6', 1), (2, 3, 7, 'C9X4T6', 1), (2, 3, 8, 'C9X4T6', 1), (2, 3, 9, 'C9X4T6', 1);

INSERT INTO proposta_consideracao (COD_PROPOSTA, COD_CONSIDERACAO, CONSIDERACAO, ID_USUARIO) VALUES
(1, 1, 'Os valores apresentados têm validade de 30 (trinta) dias a partir da data desta proposta.', 1),
(1, 2, 'A coleta será realizada por técnico do laboratório, com agendamento prévio de no mínimo 48 horas.', 1),
(2, 1, 'Os valores apresentados têm validade de 30 (trinta) dias a partir da data desta proposta.', 1);

-- Test requests: one imported from proposal 1 (out for collection), one
-- from proposal 2 still to be imported, one already invoiced.
INSERT INTO solicitacao_ensaio (CODIGO, NUMERO_SOLICIT, DATA, SOLICIT_CLIENTE, ID_ENGENHEIRO, COD_PROPOSTA_COMERCIAL, PROP_COMERCIAL, PROPOSTA, COPIARPROPOSTA, USO_PREVISTO, EXIGENCIA, DIST_APRO_LAB, AMOSTRAGEM, QTD_AMOSTRA, PRAZO_COLETA, REALIZA_ENSAIOS, FORMA_ENTREGA_REL, FORMA_AUT_CLIENTE, RESULTADO_AVALIACAO, AGENDAMENTO, RESPONSAVEL_ATENDIMENTO, VALOR_TOTAL, COD_FORMA_PAGAMENTO, FORMA_PAGAMENTO, OBS, ADD_PONTO_COLETA, ADD_PARAMETROS, STATUS, FINANCEIRO, EM_COLETA, COLETOU, ID_USUARIO, CONTATO) VALUES
(1, 'SE-0101/2025', NOW() - INTERVAL 2 DAY, 1, 1, 1, '001/2025', 'S', 1, 'Licenciamento ambiental', 'CONAMA 357/2005 e CONAMA 430/2011', '35 km', 'Laboratório', 2, '10 dias', 'Laboratório', 'E-mail (PDF)', 'E-mail', 'Comparar com os limites da legislação', 'Coleta agendada com o cliente', 'Mariana Costa Ribeiro', 1075.00, 2, 'BOLETO BANCÁRIO', '', 'S', 'S', 'A', 'NÃO', 1, 0, 1, 'Renata Souza'),
(2, 'SE-0102/2025', NOW() - INTERVAL 1 DAY, 2, 3, 2, '002/2025', 'N', 0, 'Monitoramento da qualidade da água', 'CONAMA 357/2005', '28 km', 'Laboratório', 1, '15 dias', 'Laboratório', 'Correio eletrônico', 'Ofício', 'Sem avaliação', 'A agendar', 'João Pedro Almeida', 445.00, 3, 'PIX', '', 'N', 'N', 'A', 'NÃO', 0, 0, 1, 'Eng. Paulo Martins'),
(3, 'SE-0095/2025', NOW() - INTERVAL 20 DAY, 3, 2, NULL, '', 'S', 0, 'Controle de efluente', 'CONAMA 430/2011', '12 km', 'Cliente', 1, '5 dias', 'Laboratório', 'E-mail (PDF)', 'E-mail', 'Comparar com os limites da legislação', 'Entrega pelo cliente', 'Luciana Ferreira Santos', 630.00, 2, 'BOLETO BANCÁRIO', 'Amostra entregue pelo cliente.', 'S', 'S', 'A', 'SIM', 0, 1, 1, 'Fernanda Lima');

INSERT INTO solicitacao_ponto_coleta (CODIGO, COD_SOLICITACAO_ENSAIO, LOCAL_COLETA, COD_MATRIZ, COD_PORTARIA, COD_IDENTIFICADOR, ADD_PARAMETRO, ID_FRASCO, ID_AMOSTRA, VALOR_AMOSTRA, COORD_LONG, COORD_LAT, ID_USUARIO) VALUES
(1, 1, 'Rio Barigui - Montante', 1, 1, 'D2H7P4', 'S', 'F01', 'AM-2025-0311', 445.00, '-49.3215', '-25.4102', 1),
(2, 1, 'Saída da ETE', 3, 2, 'E8R1W5', 'S', 'F02', 'AM-2025-0312', 630.00, '-49.3190', '-25.4120', 1),
(3, 3, 'Caixa de passagem final', 3, 2, 'F4N6J2', 'S', 'F01', 'AM-2025-0290', 630.00, '-49.3520', '-25.5010', 1);

INSERT INTO solicitacao_parametro (COD_SOLICITACAO_ENSAIO, COD_SOLICITACAO_PONTO_COLETA, COD_PARAMETRO, COD_IDENTIFICADOR, ID_USUARIO) VALUES
(1, 1, 1, 'D2H7P4', 1), (1, 1, 2, 'D2H7P4', 1), (1, 1, 3, 'D2H7P4', 1), (1, 1, 5, 'D2H7P4', 1),
(1, 1, 6, 'D2H7P4', 1), (1, 1, 7, 'D2H7P4', 1), (1, 1, 8, 'D2H7P4', 1), (1, 1, 9, 'D2H7P4', 1),
(1, 2, 1, 'E8R1W5', 1), (1, 2, 3, 'E8R1W5', 1), (1, 2, 4, 'E8R1W5', 1), (1, 2, 10, 'E8R1W5', 1),
(1, 2, 11, 'E8R1W5', 1), (1, 2, 12, 'E8R1W5', 1),
(3, 3, 1, 'F4N6J2', 1), (3, 3, 3, 'F4N6J2', 1), (3, 3, 4, 'F4N6J2', 1), (3, 3, 10, 'F4N6J2', 1),
(3, 3, 11, 'F4N6J2', 1), (3, 3, 12, 'F4N6J2', 1);

INSERT INTO solicitacao_analise (COD_SOLICITACAO, COD_ANALISE, ANALISE_CRITICA, ID_USUARIO) VALUES
(1, 1, 'O laboratório possui capacidade técnica, equipamentos e métodos validados para atender à solicitação.', 1),
(1, 2, 'Parâmetros microbiológicos exigem entrega da amostra em até 24 horas após a coleta, sob refrigeração.', 1),
(3, 1, 'O laboratório possui capacidade técnica, equipamentos e métodos validados para atender à solicitação.', 1);

INSERT INTO expedicao_saida (CODIGO, COD_SOLICITACAO, NUMERO_SOLICITACAO, COD_CLIENTE, FUNCIONARIO, DATACADASTRO, DATASAIDA, STATUS, DATAHORARETORNO, USUARIO_RETORNO, OBS, USUARIO) VALUES
(1, 1, 'SE-0101/2025', 1, 2, NOW() - INTERVAL 1 DAY, NOW() - INTERVAL 1 DAY, 1, NULL, NULL, 'Levar gelo reciclável e frascos estéreis.', 1);

INSERT INTO expedicao_patrimonio (EXPEDICAO_SAIDA, PATRIMONIO, DATACADASTRO, DATA_SAIDA, USUARIO_SAIDA, DATA_ENTRADA, USUARIO_ENTRADA, VOLTOU) VALUES
(1, 1, NOW() - INTERVAL 1 DAY, NOW() - INTERVAL 1 DAY, 1, NULL, NULL, 0),
(1, 2, NOW() - INTERVAL 1 DAY, NOW() - INTERVAL 1 DAY, 1, NULL, NULL, 0);

-- Finance: request 3 invoiced in three monthly installments (the first
-- paid), payables open, overdue and paid.
INSERT INTO finan_faturamento (CODIGO, DATA, COD_CLIENTE, COD_SOLICITACAO, NUMERO_NFSE, VALOR, AMOSTRAS, OBS, FORMA_PAGAMENTO, CONDICAO_PAGAMENTO, VENCIMENTO_BOLETO, ID_USUARIO) VALUES
(1, NOW() - INTERVAL 15 DAY, 3, 3, '2025/000187', 630.00, 'Solicitação SE-0095/2025\r\nAmostra AM-2025-0290 - Caixa de passagem final', '', 2, 3, CURRENT_DATE - INTERVAL 10 DAY, 1);

INSERT INTO finan_contas_receber (DATA_LANCAMENTO, DATA_VENCIMENTO, CLIENTE, DESCRICAO, NUMERO_NFSE, SOLICITACAO, FORMA_PAGAMENTO, CONDICAO_PAGAMENTO, VALOR, JUROSMULTA, VALORTOTAL, QTDPARCELAS, OBSERVACAO, SITUACAO, DATA_PAGAMENTO, ID_CONTA, ID_USUARIO) VALUES
(CURRENT_DATE - INTERVAL 15 DAY, CURRENT_DATE - INTERVAL 10 DAY, 3, 'Referente: \rSolicitação SE-0095/2025', '2025/000187', 3, 2, 3, 210.00, 0.00, 210.00, '1/3', 'Parcela Gerada pelo sistema', 'P', DATE(LEAST(NOW(), GREATEST(NOW() - INTERVAL 9 DAY, @inicio_mes))), 2, 1),
(CURRENT_DATE - INTERVAL 15 DAY, CURRENT_DATE + INTERVAL 4 DAY, 3, 'Referente: \rSolicitação SE-0095/2025', '2025/000187', 3, 2, 3, 210.00, 0.00, 210.00, '2/3', 'Parcela Gerada pelo sistema', 'A', NULL, NULL, 1),
(CURRENT_DATE - INTERVAL 15 DAY, CURRENT_DATE + INTERVAL 50 DAY, 3, 'Referente: \rSolicitação SE-0095/2025', '2025/000187', 3, 2, 3, 210.00, 0.00, 210.00, '3/3', 'Parcela Gerada pelo sistema', 'A', NULL, NULL, 1),
(CURRENT_DATE - INTERVAL 40 DAY, CURRENT_DATE - INTERVAL 5 DAY, 4, 'Referente: \rAnálise de água de poço', '2025/000150', 0, 3, 2, 180.00, 0.00, 180.00, '1/1', 'Parcela Gerada pelo sistema', 'V', NULL, NULL, 1);

INSERT INTO finan_contas_pagar (DATA_LANCAMENTO, DATA_VENCIMENTO, TIPO_DESPESA, DESCRICAO, NOTA_FISCAL, FORNECEDOR, FORMA_PAGAMENTO, CONDICAO_PAGAMENTO, VALOR, JUROSMULTA, VALORTOTAL, QTDPARCELAS, OBSERVACAO, SITUACAO, DATA_PAGAMENTO, ID_CONTA, ID_USUARIO) VALUES
(CURRENT_DATE - INTERVAL 20 DAY, CURRENT_DATE - INTERVAL 12 DAY, 'REAGENTES', 'Reagentes para DBO e DQO', 'NF 45871', 1, 2, 3, 420.00, 0.00, 420.00, '1/3', '', 'P', CURRENT_DATE - INTERVAL 12 DAY, 2, 1),
(CURRENT_DATE - INTERVAL 20 DAY, CURRENT_DATE + INTERVAL 18 DAY, 'REAGENTES', 'Reagentes para DBO e DQO', 'NF 45871', 1, 2, 3, 420.00, 0.00, 420.00, '2/3', '', 'A', NULL, NULL, 1),
(CURRENT_DATE - INTERVAL 20 DAY, CURRENT_DATE + INTERVAL 48 DAY, 'REAGENTES', 'Reagentes para DBO e DQO', 'NF 45871', 1, 2, 3, 420.00, 0.00, 420.00, '3/3', '', 'A', NULL, NULL, 1),
(CURRENT_DATE - INTERVAL 35 DAY, CURRENT_DATE - INTERVAL 3 DAY, 'ENERGIA ELÉTRICA', 'Fatura de energia do laboratório', '0009876543', 3, 2, 1, 1280.00, 0.00, 1280.00, '1/1', '', 'V', NULL, NULL, 1),
(CURRENT_DATE - INTERVAL 8 DAY, CURRENT_DATE + INTERVAL 5 DAY, 'VIDRARIA', 'Balões volumétricos e pipetas', 'NF 10233', 2, 3, 2, 865.50, 0.00, 865.50, '1/1', '', 'A', NULL, NULL, 1);

INSERT INTO finan_transacoes (REALIZADA_EM, TIPO, DESCRICAO, ID_CONTA, ID_CLIENTE, ID_FORNECEDOR, SALDO_ANTERIOR, VALOR_TRANSACAO, SALDO_ATUAL, ID_USUARIO) VALUES
(NOW() - INTERVAL 12 DAY, 'D', 'Pagamento NF 45871 parcela 1/3 - Química Paraná', 2, 0, 1, 28000.00, 420.00, 27580.00, 1),
(LEAST(NOW(), GREATEST(NOW() - INTERVAL 9 DAY, @inicio_mes)), 'C', 'Recebimento NFS-e 2025/000187 parcela 1/3 - Metalúrgica Iguaçu', 2, 3, 0, 27580.00, 210.00, 27790.00, 1),
(LEAST(NOW(), GREATEST(NOW() - INTERVAL 6 DAY, @inicio_mes + INTERVAL 1 MINUTE)), 'D', 'Transferência para o Caixa Interno', 2, 0, 0, 27790.00, 310.00, 27480.00, 1),
(LEAST(NOW(), GREATEST(NOW() - INTERVAL 6 DAY, @inicio_mes + INTERVAL 1 MINUTE)), 'C', 'Transferência do Banco do Brasil', 1, 0, 0, 1040.00, 310.00, 1350.00, 1);

INSERT INTO finan_trans_contas (DATA_TRANS, DESCRICAO, VALOR_TRANS, ID_CONTA_SAI, ID_CONTA_ENTRA, ID_USUARIO) VALUES
(LEAST(NOW(), GREATEST(NOW() - INTERVAL 6 DAY, @inicio_mes + INTERVAL 1 MINUTE)), 'Suprimento do caixa para despesas de coleta', 310.00, 2, 1, 1);
