-- Table Anagrafica of the registry database: the vehicles of the fleet, read
-- back in the order they were added (the table's own rowid order).
CREATE TABLE Anagrafica (
    Targa TEXT NOT NULL UNIQUE,
    MarcaModello TEXT,
    Capacita INTEGER,
    Altezza INTEGER,
    KGasolio REAL,
    KSensore REAL,
    AltreInfo TEXT
);
