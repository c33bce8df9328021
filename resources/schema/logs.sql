-- Table Logs of a vehicle's log database: one row per logged second.
-- TimeDate and TimeDateLH hold the naive date-time as whole seconds since
-- 30/12/1899 00:00:00. TimeDate is the table's own key, so rows are stored in
-- time order, a span of time is one key seek, and a second record for the
-- same second is refused. Singles are stored as REAL and read back as float.
CREATE TABLE Logs (
    TimeDate INTEGER PRIMARY KEY,
    TimeDateLH INTEGER,
    DatoPT INTEGER,
    Dato0 INTEGER,
    Dato1 INTEGER,
    Dato2 REAL,
    Dato3 INTEGER,
    Dato4 INTEGER,
    Dato5 INTEGER,
    Dato6 REAL,
    Dato7 INTEGER,
    Dato8 INTEGER,
    Dato9 INTEGER,
    Dato10 REAL,
    Dato11 REAL,
    Dato12 INTEGER,
    Dato13 REAL,
    Dato14 INTEGER,
    Dato15 REAL,
    Dato16 INTEGER
);
